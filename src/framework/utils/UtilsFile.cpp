/*
 * Stores, loads, measures and deletes files, parses XML, and converts between texts and QR code
 * pictures. Functions that take a folder and a name build the path through `joined`, which refuses
 * names leading outside; AssetExistsLocal makes the same check itself. Failures are reported in
 * different ways: some functions throw, some log and return, some give an empty optional, so check
 * the one you call. The QR functions work on pixel arrays whose first row is the bottom one, while
 * both QR libraries put the top row first, so each direction flips the rows.
 */
#include "framework/utils/UtilsFile.h"

#include <fcntl.h>
#include <qrencode.h>
#include <unistd.h>
#include <zbar.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "framework/utils/AtomicFile.h"
#include "framework/utils/PathCheck.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/ImageCodec.h"

namespace fs = std::filesystem;

namespace Utils {
namespace {

using AtomicFile::moveWithoutReplacing;
using AtomicFile::throwErrno;
using AtomicFile::writeFile;

constexpr int kQuietZone = 4;   // modules of white around a code, the writers' usual default
constexpr int kQRTextureSide = 256;

/// path + "//" + name, the way the game joins a folder and a file name; throws when the name leads out of the folder.
std::string joined(const std::string& path, const std::string& name) {
  std::string file = path + "//" + name;
  // Checked before the path is handed out, so callers touch the disk only after the name has
  // passed.
  if (!PathCheck::isWithin(path, file)) throw std::invalid_argument("\"" + name + "\" leads out of \"" + path + "\"");
  return file;
}

bool vanished(const std::error_code& ec) { return ec == std::errc::no_such_file_or_directory; }

/// Bytes of the regular files under `dir`. Entries that vanish while it counts (a cache being written) are
/// skipped; links are neither followed nor counted, so a link cannot loop or count what lies elsewhere.
std::int64_t folderSize(const fs::path& dir) {
  std::int64_t total = 0;
  // A list of folders still to read replaces recursion, so deep nesting does not use up the call
  // stack.
  std::vector<fs::path> pending{dir};
  while (!pending.empty()) {
    fs::path current = std::move(pending.back());
    pending.pop_back();
    std::error_code ec;
    fs::directory_iterator it(current, ec);
    if (ec) {
      // A folder that is gone by the time its turn comes adds nothing; any other failure, such as
      // a denied permission, ends the count with an exception.
      if (vanished(ec)) continue;
      throw fs::filesystem_error("cannot list the folder", current, ec);
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) throw fs::filesystem_error("cannot list the folder", current, ec);
      // Looks at the entry itself and not at a link's target, so a link is neither a folder nor a
      // regular file below and drops out.
      fs::file_status status = it->symlink_status(ec);
      if (ec) {
        if (vanished(ec)) continue;
        throw fs::filesystem_error("cannot read", it->path(), ec);
      }
      if (fs::is_directory(status)) {
        pending.push_back(it->path());
      } else if (fs::is_regular_file(status)) {
        auto size = it->file_size(ec);
        if (ec) {
          if (vanished(ec)) continue;
          throw fs::filesystem_error("cannot read the size", it->path(), ec);
        }
        total += static_cast<std::int64_t>(size);
      }
    }
    // A failed increment turns the iterator into the end iterator and leaves the loop with `ec`
    // set. Without this check a partial sum would be returned as the total.
    if (ec) throw fs::filesystem_error("cannot list the folder", current, ec);
  }
  return total;
}

std::unique_ptr<pugi::xml_document> parseXML(const std::string& text) {
  auto document = std::make_unique<pugi::xml_document>();
  // The default options leave the document type declaration unread, so no
  // entity is declared, expanded or fetched: an unknown reference stays text.
  pugi::xml_parse_result result = document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  // pugixml reports errors in the result and does not throw. An empty text fails too, since it has
  // no document element.
  if (!result)
    throw std::runtime_error(
        core::format("malformed XML: {0} at offset {1}", result.description(), static_cast<long long>(result.offset)));
  return document;
}

}  // namespace

void PersistenceToLocal(std::span<const std::uint8_t> info, const std::string& path) {
  // No bytes means no file at all, so an empty download is not taken for a stored one.
  if (info.empty()) return;
  try {
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) fs::create_directories(path.substr(0, slash));
    // The temporary file lies beside the target, in the same folder, so the move does not have to
    // cross file systems.
    const std::string temporary = path + ".tmp";
    // Synced before the move: the callers take an existing file as complete,
    // so an empty file left by a crash would never be fetched again.
    writeFile(temporary, info, true);
    moveWithoutReplacing(temporary, path);
  } catch (const std::exception& e) {
    // The exception stops here: a caller learns of a failure only from the log or by looking for
    // the file.
    core::Log::error(core::format("{0}  {1}", e.what(), path));
  }
}

// Creates only the part before the last slash: "a/b/c.txt" makes "a/b". ExistDirectory below takes
// the whole path as a folder.
void CreateDirectory(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return;   // no folder part, or the root
  fs::create_directories(path.substr(0, slash));
}

void ExistDirectory(const std::string& path) { fs::create_directories(path); }

// Replaces an old file of that name; removing a missing one is no error. A line break is added, so
// a file created with "abc" is loaded back as "abc" plus the break.
void CreateFile(const std::string& path, const std::string& name, const std::string& info) {
  const std::string file = joined(path, name);
  fs::remove(file);
  writeFile(file, info + "\n");
}

std::optional<std::string> LoadFile(const std::string& path, const std::string& name) {
  std::string file;
  try {
    file = joined(path, name);
  } catch (const std::invalid_argument&) {
    // A name leading out of the folder is answered like a missing file. An existing empty file
    // gives an empty string, not nullopt.
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

void WriteText(const std::string& url, const std::string& value) {
  try {
    writeFile(url, value);
  } catch (const std::exception& e) {
    // A failed write is only logged, at info level, and the caller is not told.
    core::Log::info(e.what());
  }
}

// A missing file is no error, but a name leading out of the folder throws.
void DeleteFile(const std::string& path, const std::string& name) { fs::remove(joined(path, name)); }

bool AssetExistsLocal(const std::string& relativePath) {
  const std::string folder = engine::AppEnvironment::persistentDataPath();
  const std::string file = folder + "/" + relativePath;
  if (!PathCheck::isWithin(folder, file)) return false;
  std::error_code ec;
  // With the error code passed in, a missing or unreadable path gives false and does not throw. A
  // folder gives false as well.
  return fs::is_regular_file(file, ec);
}

std::int64_t GetDirectorySize(const std::string& dirPath) {
  std::error_code ec;
  // A missing path or a plain file counts as 0 here, whereas GetFileSize throws for a missing path
  // and measures a file.
  if (!fs::is_directory(dirPath, ec)) return 0;
  return folderSize(dirPath);
}

std::int64_t GetFileSize(const std::string& filePath) {
  // Follows links, so a link given as the path itself is measured by its target, unlike the links
  // met inside a folder.
  fs::file_status status = fs::status(filePath);
  if (fs::is_regular_file(status)) return static_cast<std::int64_t>(fs::file_size(filePath));
  if (fs::is_directory(status)) return folderSize(filePath);
  // Tells a path that exists but is neither kind, such as a socket, from one that is missing.
  const auto why = fs::exists(status) ? std::errc::invalid_argument : std::errc::no_such_file_or_directory;
  throw fs::filesystem_error("neither a file nor a folder", filePath, std::make_error_code(why));
}

// Empties the folder but keeps the folder itself. A removal that fails throws and leaves the
// remaining entries in place.
void RemoveDirs(const std::string& dir) {
  if (!fs::is_directory(dir))
    throw fs::filesystem_error("not a folder", dir, std::make_error_code(std::errc::not_a_directory));
  // Entries are gathered first and removed afterwards, because whether a running directory
  // iterator notices deletions is unspecified.
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
  // is_directory() follows links, so the link test is needed to put a link to a folder among the
  // files, where only the link is removed.
  for (const auto& entry : fs::directory_iterator(dir))
    (entry.is_directory() && !entry.is_symlink() ? folders : files).push_back(entry.path());
  for (const auto& file : files) fs::remove(file);        // a link goes, what it points at stays
  for (const auto& folder : folders) fs::remove_all(folder);   // never descends through links
}

std::unique_ptr<pugi::xml_document> GetXML(const std::string& _xml) { return parseXML(_xml); }

// Same as GetXML; the two names differ only in the case of the first letter. Both throw on
// malformed text.
std::unique_ptr<pugi::xml_document> getXML(const std::string& _xml) { return parseXML(_xml); }

// Throws for a file that cannot be opened or decoded, so the returned pointer is not null.
std::shared_ptr<engine::Texture> LoadTexture(const std::string& url) {
  std::ifstream in(url, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the image file \"" + url + "\"");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the image file \"" + url + "\"");
  auto texture = std::make_shared<engine::Texture>();   // takes the image's size, format and pixels
  std::string error;
  if (!engine::ImageCodec::decode(bytes, *texture, &error))
    throw std::runtime_error("cannot decode the image file \"" + url + "\": " + error);
  return texture;
}

// Version 0 lets the library choose the smallest symbol that holds the text, at its lowest error
// correction level. The picture is `width` times `height` pixels, bottom row first.
std::vector<engine::Color32> Encode(const std::string& textForEncoding, int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a QR code needs a positive size");
  if (textForEncoding.empty()) throw std::invalid_argument("a QR code needs a text");
  // Mixed modes keep codes small; a text holding NUL can only go as raw bytes.
  QRcode* made = textForEncoding.find('\0') == std::string::npos
                     ? QRcode_encodeString(textForEncoding.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1)
                     : QRcode_encodeData(static_cast<int>(textForEncoding.size()),
                                         reinterpret_cast<const unsigned char*>(textForEncoding.data()), 0, QR_ECLEVEL_L);
  if (!made) throwErrno("cannot make a QR code of the text");
  // Owns the code from here on, so it is freed on the size error below as well.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(made, QRcode_free);

  const int modules = code->width;
  const int side = modules + 2 * kQuietZone;
  // Guarantees a scale of at least 1. A 21-module code needs 21 + 2 * 4 = 29 pixels each way.
  if (width < side || height < side)
    throw std::invalid_argument(core::format("a QR code of {0} modules does not fit in {1} x {2}", modules, width, height));
  // Whole pixels per module; what is left over widens the quiet zone evenly.
  const int scale = std::min(width / side, height / side);
  // For 21 modules in 256 pixels the scale is 256 / 29 = 8, the code covers 168 pixels and starts
  // at (256 - 168) / 2 = 44.
  const int left = (width - modules * scale) / 2;
  const int top = (height - modules * scale) / 2;

  const engine::Color32 white{255, 255, 255, 255};
  const engine::Color32 black{0, 0, 0, 255};
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), white);
  for (int my = 0; my < modules; ++my)
    for (int mx = 0; mx < modules; ++mx) {
      // Only the lowest bit of a module's byte says whether it is black; the other bits must be
      // masked off.
      if (!(code->data[my * modules + mx] & 1)) continue;
      for (int dy = 0; dy < scale; ++dy) {
        // Flips the row: with height 256 and `top` 44, the code's first pixel row lands in row 211
        // of the array.
        const int rowFromBottom = height - 1 - (top + my * scale + dy);
        auto* row = pixels.data() + static_cast<std::size_t>(rowFromBottom) * static_cast<std::size_t>(width);
        std::fill_n(row + left + mx * scale, scale, black);
      }
    }
  return pixels;
}

std::shared_ptr<engine::Texture> QREncode(const std::string& value) {
  auto texture = engine::Texture::create(kQRTextureSide, kQRTextureSide);
  // The caller still gets a texture of the usual size, with no code drawn in it.
  if (value.empty()) {
    core::Log::info("Utils.QREncode--->参数value不能为空");
    return texture;
  }
  // The largest QR symbol has 177 modules, 185 with the quiet zone, so any code fits in 256. A
  // text too long for that symbol makes Encode throw.
  texture->setPixels32(Encode(value, kQRTextureSide, kQRTextureSide));
  texture->apply();
  return texture;
}

std::optional<std::string> QRDecode(const std::vector<engine::Color32>& colors, int width, int height) {
  // The loops below index by width and height alone, so a mismatch with the array would read
  // beyond it.
  if (width <= 0 || height <= 0 ||
      colors.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument(core::format("{0} colours are not a {1} x {2} picture", colors.size(), width, height));

  // Grey levels, top row first as the reader expects.
  std::vector<unsigned char> grey(colors.size());
  for (int y = 0; y < height; ++y) {
    const engine::Color32* source = colors.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
    unsigned char* target = grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    // The weights 77, 150 and 29 add up to 256, so shifting by 8 divides by their sum and white
    // stays 255. Alpha is ignored.
    for (int x = 0; x < width; ++x)
      target[x] = static_cast<unsigned char>((source[x].r * 77 + source[x].g * 150 + source[x].b * 29) >> 8);
  }

  std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> scanner(
      zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
  // The order matters: ZBAR_NONE applies to every symbology and turns them all off, then QR alone
  // is turned on. Swapped, nothing would be recognised.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(zbar::zbar_image_create(),
                                                                                 zbar::zbar_image_destroy);
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
  // No cleanup handler is given, so the image only borrows the grey levels. `grey` is declared
  // before `image` and is therefore destroyed after it.
  zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
  // Zero means no code was found and a negative value a failed scan; both give nullopt.
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return std::nullopt;
  const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
  if (!symbol) return std::nullopt;
  // Only the first symbol is returned. The explicit length keeps NUL bytes in the data, and the
  // copy is needed because the symbol goes away with the image.
  return std::string(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
}

}  // namespace Utils
