#pragma once
// Where the game finds its built-in resources (UI package descriptions,
// sounds, templates). The root comes from the environment variable
// GAME_ASSETS_DIR, else from the build (the source tree's assets/), and
// tests may set it.

#include <string>

namespace core {

class Paths {
 public:
  static std::string assetsRoot();                   // without a trailing "/"
  static void setAssetsRoot(std::string root);       // "" goes back to the default
  static std::string asset(const std::string& relative);   // assetsRoot() + "/" + relative
};

}  // namespace core
