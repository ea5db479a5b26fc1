#pragma once
// Values the game is configured with, from outside the code: an
// environment variable when it is set and not empty, else a text key of
// the config file (GAME_CONFIG, else <assets>/config/game.json), else the
// caller's fallback. The file is read once (again after a static reset);
// a file that is not a JSON object is logged and ignored. Thread-safe.

#include <string>

namespace core {

class Config {
 public:
  /// The value of `envName`, else of `fileKey` in the config file, else `fallback`.
  static std::string text(const char* envName, const char* fileKey, std::string fallback = "");
  /// A switch: `envName` ("0", "false" and "off" are off, any other text on), else a JSON boolean `fileKey`, else `fallback`.
  static bool flag(const char* envName, const char* fileKey, bool fallback);
};

}  // namespace core
