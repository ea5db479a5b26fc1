/*
 * Keeps one set of speech service settings for the process, loaded on first use and shared by all
 * callers under g_mutex. The getters and Configure both go through current(), which fills g_values
 * when it is empty; a statics reset empties it, so the next access loads again and earlier
 * Configure overrides are gone.
 */
#include "speech/TtsConfig.h"

#include <mutex>
#include <optional>

#include "platform/core/Config.h"
#include "platform/core/Statics.h"

namespace {

struct Values {
  std::string tokenRoot, synthesisRoot, recognitionRoot, apiKey, secretKey;
};

std::mutex g_mutex;
std::optional<Values> g_values;

// Strips every trailing slash, so "host//" becomes "host" and "/" becomes "".
std::string withoutSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

Values load() {
  return Values{withoutSlash(core::Config::text("GAME_TTS_TOKEN_ROOT", "tts_token_root")),
                withoutSlash(core::Config::text("GAME_TTS_ROOT", "tts_root")),
                withoutSlash(core::Config::text("GAME_ASR_ROOT", "asr_root")),
                core::Config::text("GAME_TTS_API_KEY", "tts_api_key"),
                core::Config::text("GAME_TTS_SECRET_KEY", "tts_secret_key")};
}

// Callers hold g_mutex.
Values& current() {
  if (!g_values) {
    g_values = load();
    core::Statics::onReset([] {
      // std::mutex is not recursive and current() registers this callback while holding g_mutex,
      // so the callback must run only after that call has released the lock.
      std::lock_guard inner(g_mutex);
      g_values.reset();
    });
  }
  return *g_values;
}

std::string read(std::string Values::*field) {
  std::lock_guard lock(g_mutex);
  // Copied out under the lock, so the caller's string survives a later reset or Configure.
  return current().*field;
}

void replace(std::string& into, const std::string& value, bool isRoot) {
  if (!value.empty()) into = isRoot ? withoutSlash(value) : value;
}

}  // namespace

std::string TtsConfig::TokenRoot() { return read(&Values::tokenRoot); }
std::string TtsConfig::SynthesisRoot() { return read(&Values::synthesisRoot); }
std::string TtsConfig::RecognitionRoot() { return read(&Values::recognitionRoot); }
std::string TtsConfig::ApiKey() { return read(&Values::apiKey); }
std::string TtsConfig::SecretKey() { return read(&Values::secretKey); }

void TtsConfig::Configure(const std::string& tokenRoot, const std::string& synthesisRoot,
                          const std::string& recognitionRoot, const std::string& apiKey,
                          const std::string& secretKey) {
  std::lock_guard lock(g_mutex);
  // Loads first when needed, so an empty argument keeps the configured value instead of a blank.
  Values& v = current();
  replace(v.tokenRoot, tokenRoot, true);
  replace(v.synthesisRoot, synthesisRoot, true);
  replace(v.recognitionRoot, recognitionRoot, true);
  replace(v.apiKey, apiKey, false);
  replace(v.secretKey, secretKey, false);
}
