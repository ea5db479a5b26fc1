#include "platform/gui/Pictures.h"

#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Statics.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UIRuntime.h"

namespace gui {
namespace {

struct Entry {
  // Null records a failure, which is then answered from the cache without another attempt or log
  // line.
  std::shared_ptr<engine::Texture> texture;
  // An address no package knew: how many packages there were then, so
  // that the address is looked up again once more are added.
  bool unresolved = false;
  std::size_t packages = 0;
};

// The map is allocated once and not deleted, so it has no destructor to run at program exit; a
// statics reset empties it and the same map is used again.
std::map<std::string, Entry>& cache() {
  static std::map<std::string, Entry>* pictures = nullptr;
  static bool registered = false;
  if (!pictures) pictures = new std::map<std::string, Entry>();
  core::registerResetOnce(registered, [] { pictures->clear(); });
  return *pictures;
}

// Null and textures already in a pixel format pass through unchanged. Encoded bytes are decoded
// into a new texture, which takes over the name because the decoder is given just the pixels.
std::shared_ptr<engine::Texture> decoded(std::shared_ptr<engine::Texture> texture, const std::string& url) {
  if (!texture || texture->format != engine::TextureFormat::Encoded) return texture;
  std::string error;
  auto pixels = std::make_shared<engine::Texture>();
  if (!engine::ImageCodec::decode(texture->pixels, *pixels, &error)) {
    core::Log::error("[UI] picture '" + url + "' cannot be read: " + error);
    return nullptr;
  }
  pixels->name = texture->name;
  return pixels;
}

std::shared_ptr<engine::Texture> readPictureItem(const ItemDescription& item, const std::string& url) {
  if (!Pictures::isSafeFile(item.file)) {
    core::Log::error("[UI] picture '" + url + "' is refused: its file '" + item.file + "' is not a path under assets/");
    return nullptr;
  }
  std::ifstream in(core::Paths::asset(item.file), std::ios::binary);
  if (!in) {
    core::Log::warning("[UI] picture '" + url + "' names a missing file '" + item.file + "'");
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture>();
  texture->name = item.name;
  // This mark must be set before decoded() is called, which would otherwise hand the raw file
  // bytes back as if they were pixels.
  texture->format = engine::TextureFormat::Encoded;
  texture->pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return decoded(texture, url);
}

}  // namespace

// Checks the text alone, without touching the disk. A ".." counts only as a whole segment between
// slashes: "a/../b.png" is refused, "a..b.png" passes.
bool Pictures::isSafeFile(const std::string& file) {
  if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos ||
      file.find('\0') != std::string::npos)
    return false;
  if (file.size() >= 2 && file[1] == ':') return false;   // "C:..."
  std::size_t start = 0;
  while (start <= file.size()) {
    std::size_t end = file.find('/', start);
    if (end == std::string::npos) end = file.size();
    if (file.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::shared_ptr<engine::Texture> Pictures::get(const std::string& url) {
  if (url.empty()) return nullptr;
  auto& pictures = cache();
  const bool address = url.rfind("ui://", 0) == 0;
  const std::size_t packages = address ? UIRuntime::instance().packageCount() : 0;
  // A cached entry is reused unless its address was unresolved under another package count. An
  // address missed with 2 packages is answered null while there are 2, and looked up again once
  // there are 3. A missing file or a wrong kind of item is not retried until the cache is cleared.
  if (auto it = pictures.find(url); it != pictures.end() && !(it->second.unresolved && it->second.packages != packages))
    return it->second.texture;
  Entry entry;
  if (address) {
    const ItemDescription* item = UIRuntime::instance().resolve(url, nullptr);
    if (!item) {
      core::Log::warning("[UI] no picture '" + url + "': no loaded package has that item");
      entry.unresolved = true;
      entry.packages = packages;
    } else if (!item->isPicture) {
      core::Log::warning("[UI] '" + url + "' is an item of kind " + kindName(item->kind) + ", not a picture");
    } else {
      entry.texture = readPictureItem(*item, url);
    }
  } else {
    entry.texture = decoded(engine::Resources::loadTexture(url), url);
    if (!entry.texture) core::Log::warning("[UI] no picture '" + url + "'");
  }
  return (pictures[url] = entry).texture;
}

}  // namespace gui
