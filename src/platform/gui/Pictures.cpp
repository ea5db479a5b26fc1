#include "platform/gui/Pictures.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Resources.h"

namespace gui {
namespace {

std::map<std::string, std::shared_ptr<engine::Texture>>& cache() {
  static std::map<std::string, std::shared_ptr<engine::Texture>>* pictures = nullptr;
  static bool registered = false;
  if (!pictures) pictures = new std::map<std::string, std::shared_ptr<engine::Texture>>();
  core::registerResetOnce(registered, [] { pictures->clear(); });
  return *pictures;
}

}  // namespace

std::shared_ptr<engine::Texture> Pictures::get(const std::string& url) {
  if (url.empty()) return nullptr;
  auto& pictures = cache();
  if (auto it = pictures.find(url); it != pictures.end()) return it->second;
  std::shared_ptr<engine::Texture> texture;
  if (url.rfind("ui://", 0) != 0) texture = engine::Resources::loadTexture(url);
  if (texture && texture->format == engine::TextureFormat::Encoded) {
    std::string error;
    auto decoded = std::make_shared<engine::Texture>();
    if (engine::ImageCodec::decode(texture->pixels, *decoded, &error)) {
      decoded->name = texture->name;
      texture = decoded;
    } else {
      core::Log::error("[UI] picture '" + url + "' cannot be read: " + error);
      texture.reset();
    }
  }
  if (!texture) core::Log::warning("[UI] no picture '" + url + "'");
  pictures[url] = texture;
  return texture;
}

}  // namespace gui
