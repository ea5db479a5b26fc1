#pragma once
// The settings of the speech synthesis and recognition services: the base
// addresses of the token, synthesis and recognition services and the
// account's API key and secret key. They are never constants in code and
// the repository holds no value for them: each is read at first use from
// the environment (GAME_TTS_TOKEN_ROOT, GAME_TTS_ROOT, GAME_ASR_ROOT,
// GAME_TTS_API_KEY, GAME_TTS_SECRET_KEY), else from the game's config file
// (GAME_CONFIG, else <assets>/config/game.json) under "tts_token_root",
// "tts_root", "asr_root", "tts_api_key" and "tts_secret_key", else left
// empty. The keys and the access token travel in request addresses, so
// the clients send only to https addresses and never log the keys.

#include <string>

class TtsConfig {
 public:
  static std::string TokenRoot();         // scheme and host of the token service, no trailing "/"; "" when not set
  static std::string SynthesisRoot();     // of the synthesis service; "" when not set
  static std::string RecognitionRoot();   // of the recognition service; "" when not set
  static std::string ApiKey();            // "" when not set
  static std::string SecretKey();         // "" when not set

  /// Replaces the values (tests, tools); a "" keeps the current one. Trailing "/" of the roots are dropped.
  static void Configure(const std::string& tokenRoot, const std::string& synthesisRoot,
                        const std::string& recognitionRoot, const std::string& apiKey, const std::string& secretKey);
};
