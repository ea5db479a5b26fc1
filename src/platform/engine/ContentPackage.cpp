/*
 * Opens zip archives that carry a JSON manifest and serves their assets on demand. The file,
 * worker-thread and memory opens each prepare a libzip archive and meet in openArchive, which
 * checks entry names, manifest and declared sizes before a package is handed out. From then on the
 * asset list is fixed; the getters go from name to asset to cached object and fall back to
 * readEntry, which inflates one entry under the mutex. Controllers and materials are built from
 * the cached JSON, models straight from the bytes. Unloading closes the archive, and cached
 * objects outlive it unless they are dropped too.
 */
#include "platform/engine/ContentPackage.h"

#include <zip.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <filesystem>
#include <random>
#include <unordered_set>

#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerThreads.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Material.h"
#include "platform/engine/Model.h"

namespace engine {

namespace {

ContentPackageResult failure(std::string reason) {
  ContentPackageResult result;
  result.error = std::move(reason);
  return result;
}

// A null `progress` is normal: openFile and openMemory have nobody to report to.
void setProgress(std::atomic<float>* progress, float value) {
  if (progress) progress->store(value);
}

// A path inside the archive must name a place below its root on every
// system the content may be unpacked on, so anything that could climb out
// (".."), start at a root ("/", "C:") or be read as a separator ('\') is refused.
bool isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos) return false;
  if (path.find(':') != std::string_view::npos) return false;
  // JSON text can carry a NUL, and readEntry passes the path on as a C string, which would end
  // there and could name a different entry than the one checked.
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Walks the parts between slashes. "a/../b" yields "a" and then "..", which is refused, while
  // "a..b" is one ordinary part and passes. `<=` lets a path with a trailing slash reach its last,
  // empty part, which the check against path.size() accepts.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") return false;
    if (part.empty() && end != path.size()) return false;   // "a//b"
    start = end + 1;
  }
  return true;
}

std::string lowerEnding(const std::string& file) {
  std::string ending = std::filesystem::path(file).extension().string();
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char holds for non-ASCII bytes on many platforms. "Wall.PNG" gives ".png".
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

// The match is exact and case-sensitive. These words are the inverse of typeName, so a new type
// has to be added to both.
std::optional<ContentAssetType> parseType(const std::string& text) {
  if (text == "data") return ContentAssetType::Data;
  if (text == "texture") return ContentAssetType::Texture;
  if (text == "audio") return ContentAssetType::Audio;
  if (text == "template") return ContentAssetType::Template;
  if (text == "scene") return ContentAssetType::Scene;
  if (text == "controller") return ContentAssetType::Controller;
  if (text == "material") return ContentAssetType::Material;
  if (text == "mesh") return ContentAssetType::Mesh;
  return std::nullopt;
}

// Textures and audio are told apart by their file ending only, so an ending
// outside the known set is refused at the open rather than at first decode.
std::optional<ContentEncoding> encodingFor(ContentAssetType type, const std::string& file) {
  std::string ending = lowerEnding(file);
  switch (type) {
    case ContentAssetType::Texture:
      if (ending == ".png") return ContentEncoding::Png;
      if (ending == ".jpg" || ending == ".jpeg") return ContentEncoding::Jpeg;
      return std::nullopt;
    case ContentAssetType::Audio:
      if (ending == ".wav") return ContentEncoding::Wav;
      if (ending == ".mp3") return ContentEncoding::Mp3;
      if (ending == ".ogg") return ContentEncoding::Ogg;
      return std::nullopt;
    case ContentAssetType::Mesh:
      if (ending == ".glb") return ContentEncoding::None;
      return std::nullopt;
    // The remaining types are read as JSON whatever their ending. ContentEncoding::None means
    // "nothing to tell apart" here, whereas nullopt makes the open fail.
    default:
      return ContentEncoding::None;
  }
}

// The read buffer starts at this size (or the declared size, when smaller)
// and doubles as bytes arrive.
constexpr std::size_t kFirstReadChunk = 64 * 1024;

// Reads one entry, trusting neither the declared size nor the stream. The
// buffer grows as bytes actually inflate, so an archive of a few hundred
// bytes that declares a huge entry costs only what it holds; one byte more
// than declared is asked for so that an entry inflating past its
// declaration is caught, and libzip's CRC check fails the read at the end.
std::optional<std::vector<std::uint8_t>> readIndex(zip_t* archive, zip_uint64_t index, std::uint64_t declared) {
  if (declared > ContentPackage::kMaxEntrySize) return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) return std::nullopt;
  // With 200000 bytes declared the limit is 200001, and the buffer grows 65536, 131072, 200001. A
  // declared size of 0 still asks for one byte, so an empty entry is read as an empty vector and
  // not as a failure. The size check above keeps the addition and the cast in range.
  const std::size_t limit = static_cast<std::size_t>(declared) + 1;
  std::vector<std::uint8_t> data;
  std::size_t total = 0;
  bool failed = false;
  while (total < limit) {
    if (total == data.size()) {
      const std::size_t grown = std::min(limit, std::max(kFirstReadChunk, data.size() * 2));
      data.reserve(grown);   // exactly: resize alone may round the capacity up past the limit
      data.resize(grown);
    }
    zip_int64_t got = zip_fread(file, data.data() + total, data.size() - total);
    if (got < 0) {
      failed = true;
      break;
    }
    // End of the entry. Whether it came too early is decided below, where `total` has to equal the
    // declared size exactly: a short entry fails just as one that fills the extra byte does.
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  if (zip_fclose(file) != 0) failed = true;
  if (failed || total != declared) return std::nullopt;
  data.resize(total);
  return data;
}

// The XOR comes before the multiplication, and the product wraps modulo 2^32. The hash seeds the
// generator for both the offset and the junk, so any change here moves the start of every
// scrambled package.
std::uint32_t fnv1a32(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

float ContentPackage::OpenOperation::progress() const {
  if (isDone()) return 1.0f;
  return std::clamp(m_progress.load(), 0.0f, 0.99f);
}

std::uint32_t ContentPackage::bundleOffset(std::string_view path) {
  std::minstd_rand generator(fnv1a32(path));
  // The remainder is 0 to 1008, so the offset lies between 16 and 1024; a first draw of 5000 gives
  // 16 + 964 = 980. The C++ standard fixes the sequence of minstd_rand, so all platforms agree,
  // which a standard distribution would not guarantee.
  return 16u + static_cast<std::uint32_t>(generator() % 1009u);
}

std::vector<std::uint8_t> ContentPackage::bundleJunk(std::string_view path) {
  std::minstd_rand generator(fnv1a32(path));
  // The count has to be the generator's first draw, computed as in bundleOffset, or the junk would
  // not end where the archive is expected to start. The bytes are the draws that follow, so their
  // order matters as well.
  std::uint32_t count = 16u + static_cast<std::uint32_t>(generator() % 1009u);
  std::vector<std::uint8_t> junk(count);
  for (auto& byte : junk) byte = static_cast<std::uint8_t>(generator() & 0xFFu);
  return junk;
}

const char* ContentPackage::typeName(ContentAssetType type) {
  switch (type) {
    case ContentAssetType::Data: return "data";
    case ContentAssetType::Texture: return "texture";
    case ContentAssetType::Audio: return "audio";
    case ContentAssetType::Template: return "template";
    case ContentAssetType::Scene: return "scene";
    case ContentAssetType::Controller: return "controller";
    case ContentAssetType::Material: return "material";
    case ContentAssetType::Mesh: return "mesh";
  }
  // Reached just for a value outside the enum. The switch has no default, which lets a compiler
  // warn when a new type is left out.
  return "?";
}

std::shared_ptr<ContentPackage::OpenOperation> ContentPackage::openAsync(const std::string& path,
                                                                         std::uint64_t offset) {
  auto operation = std::make_shared<OpenOperation>();
  auto& dispatcher = core::Dispatcher::main();
  // The token is taken before the worker starts and released after the result is posted, so there
  // is no moment in between when neither the token nor the posted result stands for the open.
  auto work = std::make_shared<core::Dispatcher::WorkToken>(dispatcher.beginWork());
  // The captured `operation` keeps the progress counter alive even if the caller drops its handle.
  // The dispatcher is captured by reference and must outlive the job.
  core::WorkerThreads::instance().start([operation, work, path, offset, &dispatcher] {
    ContentPackageResult result;
    try {
      result = openFileWithProgress(path, offset, &operation->m_progress);
    } catch (const std::exception& e) {
      // An exception becomes an ordinary failed result, so the operation still reaches isDone()
      // and a waiting caller is not left hanging.
      result = failure(std::string("open failed: ") + e.what());
    }
    // The result is set on the main thread, so isDone() turns true only in a
    // dispatcher drain, where game code can look at it.
    dispatcher.post([operation, result]() {
      // The result is stored before the flag: whoever sees isDone() return true must find the
      // result complete.
      operation->m_result = result;
      operation->m_done.store(true);
    });
    work->release();
  });
  return operation;
}

namespace {

/// The error's text; the error is finished with.
std::string takeReason(zip_error_t& error) {
  // Copied first, since the text belongs to `error` and is gone after zip_error_fini.
  std::string reason = zip_error_strerror(&error);
  zip_error_fini(&error);
  return reason;
}

/// Why an archive did not open; `error` is finished with. libzip's consistency
/// check refuses an archive that names an entry twice with "File already
/// exists", which would read as a fault of the file system.
std::string openFailure(zip_error_t& error) {
  if (zip_error_code_zip(&error) == ZIP_ER_EXISTS) {
    zip_error_fini(&error);
    return "the archive names an entry twice";
  }
  return "not a zip archive: " + takeReason(error);
}

/// Opens the archive of a source; on failure the source is freed and `error` says why.
zip_t* openFromSource(zip_source_t* source, zip_error_t& error) {
  // An opened archive takes over the source, so it is freed here on failure alone. In that case
  // `error` is left unfinished, because openFailure still has to read it. ZIP_CHECKCONS asks
  // libzip for its stricter consistency checks at the open.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&error);
  return archive;
}

}  // namespace

ContentPackageResult ContentPackage::openFile(const std::string& path, std::uint64_t offset) {
  try {
    return openFileWithProgress(path, offset, nullptr);
  } catch (const std::exception& e) {
    return failure(std::string("open failed: ") + e.what());
  }
}

ContentPackageResult ContentPackage::openFileWithProgress(const std::string& path, std::uint64_t offset,
                                                          std::atomic<float>* progress) {
  std::error_code error;
  // The overload with an error code reports a missing file without throwing, so the reason can
  // name the path.
  auto fileSize = std::filesystem::file_size(path, error);
  if (error) return failure("cannot read " + path + ": " + error.message());
  if (offset >= fileSize) return failure("offset " + std::to_string(offset) + " is past the end of " + path);
  zip_error_t zipError;
  zip_error_init(&zipError);
  // A length of -1 means up to the end of the file. libzip then sees the bytes from `offset` on as
  // a whole archive, and the junk in front of it does not disturb the check.
  zip_source_t* source = zip_source_file_create(path.c_str(), offset, -1, &zipError);
  if (!source) return failure("cannot read " + path + ": " + takeReason(zipError));
  zip_t* archive = openFromSource(source, zipError);
  if (!archive) return failure(openFailure(zipError));
  return openArchive(archive, nullptr, progress);
}

ContentPackageResult ContentPackage::openMemory(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) return failure("not a zip archive: no bytes");
  // The bytes move to the heap because the libzip source made below refers to them without
  // copying, and its 0 argument tells libzip not to free them. The vector must therefore neither
  // change nor go away while the archive is open; the package holds it for that long.
  auto buffer = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  zip_error_t zipError;
  zip_error_init(&zipError);
  zip_source_t* source = zip_source_buffer_create(buffer->data(), buffer->size(), 0, &zipError);
  if (!source) return failure("cannot read the bytes: " + takeReason(zipError));
  zip_t* archive = openFromSource(source, zipError);
  if (!archive) return failure(openFailure(zipError));
  try {
    return openArchive(archive, std::move(buffer), nullptr);
  } catch (const std::exception& e) {
    return failure(std::string("open failed: ") + e.what());
  }
}

ContentPackageResult ContentPackage::openArchive(zip_t* archive, std::shared_ptr<std::vector<std::uint8_t>> buffer,
                                                 std::atomic<float>* progress) {
  // The package owns the archive from here on, so every early return closes it.
  std::shared_ptr<ContentPackage> package(new ContentPackage());
  package->m_buffer = std::move(buffer);
  package->m_archive = archive;
  setProgress(progress, 0.1f);

  zip_int64_t entries = zip_get_num_entries(archive, 0);
  if (entries < 0 || entries > kMaxEntries)
    return failure("too many entries: " + std::to_string(entries) + " (at most " + std::to_string(kMaxEntries) + ")");
  // Maps the full entry name to its index; folder entries keep their trailing slash as part of the
  // key. Every entry is checked, listed in the manifest or not, so one bad name refuses the whole
  // package.
  std::unordered_map<std::string, zip_uint64_t> entryIndex;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!raw) return failure("entry " + std::to_string(i) + " has no name");
    std::string name = raw;
    std::string_view checked = name;
    if (!checked.empty() && checked.back() == '/') checked.remove_suffix(1);   // a folder entry
    if (!isSafePath(checked)) return failure("unsafe path in archive: " + name);
    if (!entryIndex.emplace(name, static_cast<zip_uint64_t>(i)).second)
      return failure("the archive names the entry " + name + " twice");
  }
  setProgress(progress, 0.2f);

  auto statOf = [&](zip_uint64_t index) -> std::optional<zip_stat_t> {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip marks which fields it filled in, and `size` means something only when ZIP_STAT_SIZE
    // is set. Without a size there would be no limit to hold the entry to.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
    return stat;
  };

  auto manifestAt = entryIndex.find("manifest.json");
  if (manifestAt == entryIndex.end()) return failure("no manifest.json");
  auto manifestStat = statOf(manifestAt->second);
  if (!manifestStat) return failure("manifest.json: size unknown");
  if (manifestStat->size > kMaxManifestSize)
    return failure("manifest.json: too large (" + std::to_string(manifestStat->size) + " bytes)");
  auto manifestBytes = readIndex(archive, manifestAt->second, manifestStat->size);
  if (!manifestBytes) return failure("manifest.json: damaged entry");
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // is tested next.
  nlohmann::json manifest = nlohmann::json::parse(manifestBytes->begin(), manifestBytes->end(), nullptr, false);
  if (manifest.is_discarded()) return failure("manifest.json: not JSON");
  if (!manifest.is_object() || !manifest.contains("assets") || !manifest["assets"].is_array())
    return failure("manifest.json: no \"assets\" list");
  setProgress(progress, 0.4f);

  const auto& list = manifest["assets"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& item = list[i];
    std::string where = "manifest.json: asset " + std::to_string(i);
    if (!item.is_object()) return failure(where + " is not an object");
    for (const char* key : {"name", "type", "file"}) {
      // contains() has to come first, since operator[] on a const JSON object is undefined for a
      // missing key.
      if (!item.contains(key) || !item[key].is_string()) return failure(where + ": no text \"" + key + "\"");
    }
    ContentAsset asset;
    asset.name = item["name"].get<std::string>();
    asset.file = item["file"].get<std::string>();
    std::string typeText = item["type"].get<std::string>();
    if (asset.name.empty()) return failure(where + ": empty name");
    where += " (" + asset.name + ")";
    auto type = parseType(typeText);
    if (!type) return failure(where + ": unknown type \"" + typeText + "\"");
    asset.type = *type;
    if (!isSafePath(asset.file)) return failure(where + ": unsafe path " + asset.file);
    auto encoding = encodingFor(asset.type, asset.file);
    if (!encoding) return failure(where + ": unknown " + typeText + " file ending of " + asset.file);
    asset.encoding = *encoding;
    // Optional, and accepted on any type, though assetsOfClass looks at data assets alone.
    if (item.contains("class")) {
      if (!item["class"].is_string()) return failure(where + ": \"class\" is not a text");
      asset.recordClass = item["class"].get<std::string>();
    }
    // The path must equal an archive name exactly, case included. Asset names have to be unique,
    // but two assets may share one file.
    auto at = entryIndex.find(asset.file);
    if (at == entryIndex.end()) return failure(where + ": missing file " + asset.file);
    auto stat = statOf(at->second);
    if (!stat) return failure(where + ": size unknown");
    if (stat->size > kMaxEntrySize)
      return failure(where + ": too large (" + std::to_string(stat->size) + " bytes, at most " +
                     std::to_string(kMaxEntrySize) + ")");
    // This declared size is what readEntry later holds the entry to; a different number of
    // inflated bytes is a failed read.
    asset.size = stat->size;
    // The position is taken before the push_back, so it is the index the asset is about to get.
    // The map stores indices because pointers would break when the vector grows.
    if (!package->m_byName.emplace(asset.name, package->m_assets.size()).second)
      return failure(where + ": name used twice");
    package->m_assets.push_back(std::move(asset));
    // Moves from 0.4 to 0.9 over the list: the second of four assets gives 0.4 + 0.5 * 2 / 4 =
    // 0.65. An empty list skips the loop, so there is no division by zero, and it still makes a
    // valid package.
    setProgress(progress, 0.4f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(list.size()));
  }
  setProgress(progress, 0.95f);
  ContentPackageResult result;
  result.package = std::move(package);
  return result;
}

ContentPackage::~ContentPackage() {
  // Runs before the members are destroyed, so the archive is let go while m_buffer still holds its
  // bytes. After unload() the pointer is null and nothing is discarded twice.
  if (m_archive) zip_discard(m_archive);
}

// The pointers refer into m_assets, which does not change after the open. They stay valid as long
// as the package exists, even after unload(), and need no lock.
std::vector<const ContentAsset*> ContentPackage::assetsOfType(ContentAssetType type) const {
  std::vector<const ContentAsset*> found;
  for (const auto& asset : m_assets)
    if (asset.type == type) found.push_back(&asset);
  return found;
}

const ContentAsset* ContentPackage::firstOfType(ContentAssetType type) const {
  for (const auto& asset : m_assets)
    if (asset.type == type) return &asset;
  return nullptr;
}

std::vector<const ContentAsset*> ContentPackage::assetsOfClass(std::string_view recordClass) const {
  std::vector<const ContentAsset*> found;
  for (const auto& asset : m_assets)
    if (asset.type == ContentAssetType::Data && asset.recordClass == recordClass) found.push_back(&asset);
  return found;
}

const ContentAsset* ContentPackage::find(std::string_view name) const {
  auto at = m_byName.find(std::string(name));
  return at == m_byName.end() ? nullptr : &m_assets[at->second];
}

std::optional<std::vector<std::uint8_t>> ContentPackage::readEntry(const ContentAsset& asset) const {
  // Held for the whole inflation, as the archive handle is shared. The mutex is not recursive, so
  // a caller has to let go of it before coming here; that is why the getters below lock in short
  // separate blocks.
  std::lock_guard lock(m_mutex);
  if (!m_archive) return std::nullopt;
  // A damaged entry stays damaged: it is not inflated again on every call.
  if (m_unreadable.contains(asset.file)) return std::nullopt;
  zip_int64_t index = zip_name_locate(m_archive, asset.file.c_str(), 0);
  auto data = index < 0 ? std::nullopt : readIndex(m_archive, static_cast<zip_uint64_t>(index), asset.size);
  // Remembered by archive path and not by asset name, so another asset that shares the file fails
  // at once too. An unloaded package returns earlier and marks nothing.
  if (!data) m_unreadable.insert(asset.file);
  return data;
}

std::optional<std::vector<std::uint8_t>> ContentPackage::bytes(std::string_view name) const {
  const ContentAsset* asset = find(name);
  if (!asset) return std::nullopt;
  return readEntry(*asset);
}

std::shared_ptr<const nlohmann::json> ContentPackage::json(std::string_view name) const {
  const ContentAsset* asset = find(name);
  if (!asset || asset->type == ContentAssetType::Texture || asset->type == ContentAssetType::Audio ||
      asset->type == ContentAssetType::Mesh)
    return nullptr;
  {
    std::lock_guard lock(m_mutex);
    auto at = m_json.find(asset->name);
    // Served without touching the archive, which is how JSON read earlier stays available after
    // unload(false).
    if (at != m_json.end()) return at->second;
  }
  auto data = readEntry(*asset);
  if (!data) return nullptr;
  auto parsed = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
  if (parsed.is_discarded()) return nullptr;
  // Templates, scenes and controllers are objects; anything else in their place is damaged content.
  if (asset->type != ContentAssetType::Data && !parsed.is_object()) return nullptr;
  auto shared = std::make_shared<const nlohmann::json>(std::move(parsed));
  std::lock_guard lock(m_mutex);
  // Reading and parsing happen outside this lock, so two threads can do the same work. emplace
  // keeps the first copy, and the later thread returns its own, equal one.
  m_json.emplace(asset->name, shared);
  return shared;
}

std::shared_ptr<const AnimatorController> ContentPackage::controller(std::string_view name) const {
  const ContentAsset* asset = find(name);
  if (!asset || asset->type != ContentAssetType::Controller) return nullptr;
  {
    std::lock_guard lock(m_mutex);
    auto at = m_controllers.find(asset->name);
    if (at != m_controllers.end()) return at->second;
  }
  // json() takes the mutex itself, so the block above must have closed first. It also caches the
  // JSON, which then stays beside the finished controller.
  std::shared_ptr<const nlohmann::json> data = json(name);
  if (!data) return nullptr;
  std::string error;
  std::shared_ptr<const AnimatorController> made = AnimatorController::fromJson(*data, &error);
  if (!made) {
    std::string line = "[ContentPackage] controller ";
    line += asset->name;
    line += " is malformed: ";
    line += error;
    core::Log::warning(line);
    return nullptr;
  }
  std::lock_guard lock(m_mutex);
  m_controllers.emplace(asset->name, made);
  return made;
}

// Callers share one modifiable Material, so a change made through one pointer shows for everyone
// who asked for the same name.
std::shared_ptr<Material> ContentPackage::material(std::string_view name) const {
  const ContentAsset* asset = find(name);
  if (!asset || asset->type != ContentAssetType::Material) return nullptr;
  {
    std::lock_guard lock(m_mutex);
    auto at = m_materials.find(asset->name);
    if (at != m_materials.end()) return at->second;
  }
  std::shared_ptr<const nlohmann::json> data = json(name);
  if (!data) return nullptr;
  auto made = std::make_shared<Material>();
  bool ok = true;
  // Both keys are optional, and a missing one leaves the value Material is constructed with. A key
  // of the wrong kind fails the whole material.
  if (auto shader = data->find("shader"); shader != data->end()) {
    if (shader->is_string())
      made->shaderName = shader->get<std::string>();
    else
      ok = false;
  }
  if (auto color = data->find("color"); ok && color != data->end()) {
    ok = color->is_array() && color->size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
      const auto& c = (*color)[i];
      // Tested as a double first, because converting a value outside float's range is undefined:
      // 1e39 is refused, while 2.5 passes, as components are not limited to 1. is_number() goes
      // first since get() throws on other kinds.
      ok = c.is_number() && std::abs(c.get<double>()) <= FLT_MAX;
      if (ok) made->color[static_cast<glm::length_t>(i)] = c.get<float>();
    }
  }
  if (!ok) {
    std::string line = "[ContentPackage] material ";
    line += asset->name;
    line += " is malformed";
    core::Log::warning(line);
    return nullptr;
  }
  made->shader = Shader::find(made->shaderName);
  std::lock_guard lock(m_mutex);
  m_materials.emplace(asset->name, made);
  return made;
}

std::shared_ptr<const Model> ContentPackage::model(std::string_view name) const {
  const ContentAsset* asset = find(name);
  if (!asset || asset->type != ContentAssetType::Mesh) return nullptr;
  {
    std::lock_guard lock(m_mutex);
    auto at = m_models.find(asset->name);
    if (at != m_models.end()) return at->second;
    // A malformed mesh stays malformed: it is not checked again on every creation.
    if (m_badModels.contains(asset->name)) return nullptr;
  }
  auto data = readEntry(*asset);
  if (!data) {
    std::lock_guard lock(m_mutex);
    // readEntry gives the same empty answer for an unloaded package and a damaged entry. Looking
    // at m_archive again tells them apart, so an unload is neither logged nor held against the
    // mesh.
    if (!m_archive) return nullptr;   // unloaded: nothing is read any more, nothing is wrong with the mesh
    core::Log::error("[ContentPackage] mesh " + asset->name + " cannot be read from the archive");
    m_badModels.insert(asset->name);
    return nullptr;
  }
  // Decoding runs without the lock, so a large mesh does not hold up other threads that read from
  // this package.
  ModelReadResult read = readModel(data->data(), data->size(), asset->name);   // logs its reason
  std::lock_guard lock(m_mutex);
  if (!read.ok()) {
    m_badModels.insert(asset->name);
    return nullptr;
  }
  m_models.emplace(asset->name, read.model);
  return read.model;
}

void ContentPackage::unload(bool withObjects) {
  // Waits for a read in progress, so the archive is not closed under it.
  std::lock_guard lock(m_mutex);
  if (m_archive) {
    zip_discard(m_archive);
    m_archive = nullptr;
  }
  // Comes after zip_discard, because an archive opened from memory still refers to these bytes
  // until then.
  m_buffer.reset();
  m_unreadable.clear();   // nothing is read after an unload
  // Works on a second call as well: unload(false) followed by unload(true) drops the caches later.
  // Objects already handed out live on through their shared pointers, and the asset list stays in
  // both cases, so find() keeps answering.
  if (withObjects) {
    m_json.clear();
    m_controllers.clear();
    m_materials.clear();
    m_models.clear();
    m_badModels.clear();
  }
}

bool ContentPackage::isAlive() const {
  std::lock_guard lock(m_mutex);
  return m_archive != nullptr;
}

}  // namespace engine
