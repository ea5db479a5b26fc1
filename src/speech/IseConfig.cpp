#include "speech/IseConfig.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Statics.h"

namespace {

struct Values {
  std::string root, appId, apiKey;
};

std::mutex g_mutex;
std::optional<Values> g_values;

std::string withoutSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

std::string fromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

void take(const nlohmann::json& config, const char* key, std::string& into) {
  auto it = config.find(key);
  if (it != config.end() && it->is_string()) into = it->get<std::string>();
}

Values load() {
  Values values;
  std::string file = fromEnv("GAME_CONFIG");
  if (file.empty()) file = core::Paths::asset("config/game.json");
  if (std::ifstream in(file); in) {
    auto config = nlohmann::json::parse(in, nullptr, false);
    if (config.is_object()) {
      take(config, "ise_root", values.root);
      take(config, "ise_app_id", values.appId);
      take(config, "ise_api_key", values.apiKey);
    } else {
      core::Log::error("[IseConfig] " + file + " is not a JSON object");
    }
  }
  if (auto v = fromEnv("GAME_ISE_ROOT"); !v.empty()) values.root = v;
  if (auto v = fromEnv("GAME_ISE_APP_ID"); !v.empty()) values.appId = v;
  if (auto v = fromEnv("GAME_ISE_API_KEY"); !v.empty()) values.apiKey = v;
  values.root = withoutSlash(values.root);
  return values;
}

// Callers hold g_mutex.
Values& current() {
  if (!g_values) {
    g_values = load();
    core::Statics::onReset([] {
      std::lock_guard inner(g_mutex);
      g_values.reset();
    });
  }
  return *g_values;
}

}  // namespace

std::string IseConfig::ServiceRoot() {
  std::lock_guard lock(g_mutex);
  return current().root;
}

std::string IseConfig::AppId() {
  std::lock_guard lock(g_mutex);
  return current().appId;
}

std::string IseConfig::ApiKey() {
  std::lock_guard lock(g_mutex);
  return current().apiKey;
}

bool IseConfig::IsConfigured() {
  std::lock_guard lock(g_mutex);
  const Values& v = current();
  return !v.root.empty() && !v.appId.empty() && !v.apiKey.empty();
}

void IseConfig::Configure(const std::string& serviceRoot, const std::string& appId, const std::string& apiKey) {
  std::lock_guard lock(g_mutex);
  Values& v = current();
  if (!serviceRoot.empty()) v.root = withoutSlash(serviceRoot);
  if (!appId.empty()) v.appId = appId;
  if (!apiKey.empty()) v.apiKey = apiKey;
}
