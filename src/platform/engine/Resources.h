#pragma once
// Built-in resources of the application, by path under the assets folder
// (core::Paths), without extension: "Backgound/SceneLoading" is
// assets/Backgound/SceneLoading.png (or .jpg), "Sounds/Effects/btn" is
// assets/Sounds/Effects/btn.wav (or .mp3, .ogg). A missing or unreadable
// resource is an empty result, never an error.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture.h"

namespace engine {

class Resources {
 public:
  static std::shared_ptr<Texture> loadTexture(const std::string& path);   // nullptr when absent
  /// A freshly decoded clip (named after the file) from <path>.wav, .mp3 or .ogg; nullptr when absent or undecodable.
  static std::shared_ptr<AudioClip> loadAudio(const std::string& path);
  static bool exists(const std::string& pathWithExtension);
  /// The text of a data resource: assets/<path>.json, else assets/<path>.txt; none when absent.
  static std::optional<std::string> loadText(const std::string& path);
  /// Releases loaded assets nobody uses any more. Nothing is cached here (a
  /// picture is freed with its last holder), so there is nothing to do yet.
  static void unloadUnusedAssets() {}
};

}  // namespace engine
