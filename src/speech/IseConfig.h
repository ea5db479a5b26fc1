#pragma once
// The settings of the speech-evaluation service: its base address, the
// application id and the API key. They are never constants in code and
// the repository holds no value for them: each is read at first use from
// the environment (GAME_ISE_ROOT, GAME_ISE_APP_ID, GAME_ISE_API_KEY), else
// from the game's config file (GAME_CONFIG, else <assets>/config/game.json)
// under "ise_root", "ise_app_id" and "ise_api_key", else left empty. The
// API key only signs requests: it is never sent, logged or stored.

#include <string>

class IseConfig {
 public:
  static std::string ServiceRoot();   // scheme and host, no trailing "/"; "" when not set
  static std::string AppId();         // "" when not set
  static std::string ApiKey();        // "" when not set
  static bool IsConfigured();         // all three are set

  /// Replaces the values (tests, tools); a "" keeps the current one. Trailing "/" of the root are dropped.
  static void Configure(const std::string& serviceRoot, const std::string& appId, const std::string& apiKey);
};
