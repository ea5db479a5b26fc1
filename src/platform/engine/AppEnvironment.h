#pragma once
// Where the application keeps its files on this machine:
//   persistent data  downloaded content, recordings, logs; the settings
//                    page may empty it. GAME_DATA_DIR, else
//                    $XDG_DATA_HOME/cardgame, else ~/.local/share/cardgame.
//   temporary cache  synthesised speech and other throw-away files.
//                    GAME_CACHE_DIR, else $XDG_CACHE_HOME/cardgame, else
//                    ~/.cache/cardgame.
//   settings file    the key-value settings store, outside the persistent
//                    data so that emptying it keeps the login. GAME_SETTINGS_FILE,
//                    else $XDG_CONFIG_HOME/cardgame/settings.sqlite, else
//                    ~/.config/cardgame/settings.sqlite.
// The folders are made (mode 0700) whenever they are asked for and are
// missing. Tests set their own paths; those are undone with the other
// statics. Paths carry no trailing "/".

#include <string>

namespace engine {

class AppEnvironment {
 public:
  static std::string persistentDataPath();               // made when missing
  static std::string temporaryCachePath();               // made when missing
  static std::string settingsFile();                     // its folder is made by the store
  static void setPersistentDataPath(std::string path);   // "" goes back to the default
  static void setTemporaryCachePath(std::string path);
  static void setSettingsFile(std::string path);
  /// Makes `path` and its missing parents with mode 0700; false when it
  /// cannot be made or is not a folder.
  static bool makeFolders(const std::string& path);
};

}  // namespace engine
