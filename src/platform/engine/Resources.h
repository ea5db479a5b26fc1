#pragma once
// Built-in resources of the application, by path under the assets folder
// (core::Paths), without extension: "Backgound/SceneLoading" is
// assets/Backgound/SceneLoading.png (or .jpg). A missing or unreadable
// resource is an empty result, never an error.

#include <memory>
#include <string>

#include "platform/engine/Texture.h"

namespace engine {

class Resources {
 public:
  static std::shared_ptr<Texture> loadTexture(const std::string& path);   // nullptr when absent
  static bool exists(const std::string& pathWithExtension);
};

}  // namespace engine
