#pragma once
// The roots of the server and of the content store. Their hosts are
// settings read at start-up, never constants in code: the environment
// variables GAME_API_ROOT, GAME_GIFT_ICON_ROOT and GAME_ASSET_ROOT, else
// the config file (GAME_CONFIG, else <assets>/config/game.json) with the
// keys "api_root", "gift_icon_root" and "asset_root", else the loopback
// development backend. Tests set them with Configure.

#include <string>

class AppConfig {
 public:
  static std::string API_ROOT_PATH();                    // scheme and host, no trailing "/"
  static std::string GIFT_ICON_ROOT_PATH();              // ends in "/"
  static std::string ASSET_ROOT_PATH();                  // ends in "/"
  static std::string ASSET_ROOT_PATH_WITH_PLATFORM();    // ASSET_ROOT_PATH + "android2018/"
  static constexpr const char* MAP_VERSION = "104001";
  static std::string STREAMING_PATH_URL();               // "jar:file://" + data path + "!/assets/AssetBundles/"
  static constexpr bool AUTO_MODE = false;

  /// Replaces the roots (tests, tools); a "" keeps the current value. Trailing "/" are normalised.
  static void Configure(const std::string& apiRoot, const std::string& giftIconRoot, const std::string& assetRoot);
};
