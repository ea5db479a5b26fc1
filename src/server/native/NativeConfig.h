#pragma once
// The service identifiers the Android host's SDKs are started with: the
// statistics and push keys, the QQ and WeChat application ids and the
// speech-evaluation SDK's application id, and whether the host SDKs log.
// They are build settings, never constants in code, and the repository
// holds no value for them: each is read at first use from the environment
// (GAME_UM_APP_KEY, GAME_UM_PUSH_SECRET, GAME_QQ_APP_ID, GAME_WX_APP_ID,
// GAME_ISE_SDK_APP_ID, GAME_NATIVE_LOG), else from the game's config file
// (GAME_CONFIG, else <assets>/config/game.json) under "um_app_key",
// "um_push_secret", "qq_app_id", "wx_app_id", "ise_sdk_app_id" and
// "native_log", else left empty (the log switch: on). None of them is ever
// written to the log.

#include <optional>
#include <string>

class NativeConfig {
 public:
  struct Values {
    std::string umAppKey;       // 24 lowercase hex digits
    std::string umPushSecret;   // 32 lowercase hex digits
    std::string qqAppId;        // 9 decimal digits
    std::string wxAppId;        // the vendor's prefix and 16 lowercase hex digits
    std::string iseAppId;       // 8 lowercase hex digits
    bool nativeLog = true;      // release builds turn it off
  };

  static Values Current();                      // loaded at first use; reset with the other statics
  /// Replaces the values (tests, tools).
  static void Configure(Values values);
};
