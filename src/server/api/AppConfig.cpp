#include "server/api/AppConfig.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Statics.h"

namespace {

struct Roots {
  std::string api, giftIcon, asset;
};

std::mutex g_mutex;
std::optional<Roots> g_roots;

std::string withoutSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

std::string withSlash(std::string s) { return withoutSlash(std::move(s)) + "/"; }

std::string fromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

Roots load() {
  Roots roots{"http://127.0.0.1:8080", "http://127.0.0.1:8080/gifts/", "http://127.0.0.1:8080/store/"};
  std::string file = fromEnv("GAME_CONFIG");
  if (file.empty()) file = core::Paths::asset("config/game.json");
  if (std::ifstream in(file); in) {
    auto config = nlohmann::json::parse(in, nullptr, false);
    if (config.is_object()) {
      if (config.contains("api_root") && config["api_root"].is_string()) roots.api = config["api_root"];
      if (config.contains("gift_icon_root") && config["gift_icon_root"].is_string()) roots.giftIcon = config["gift_icon_root"];
      if (config.contains("asset_root") && config["asset_root"].is_string()) roots.asset = config["asset_root"];
    } else {
      core::Log::error("[AppConfig] " + file + " is not a JSON object");
    }
  }
  if (auto v = fromEnv("GAME_API_ROOT"); !v.empty()) roots.api = v;
  if (auto v = fromEnv("GAME_GIFT_ICON_ROOT"); !v.empty()) roots.giftIcon = v;
  if (auto v = fromEnv("GAME_ASSET_ROOT"); !v.empty()) roots.asset = v;
  roots.api = withoutSlash(roots.api);
  roots.giftIcon = withSlash(roots.giftIcon);
  roots.asset = withSlash(roots.asset);
  return roots;
}

Roots current() {
  std::lock_guard lock(g_mutex);
  if (!g_roots) {
    g_roots = load();
    core::Statics::onReset([] {
      std::lock_guard inner(g_mutex);
      g_roots.reset();
    });
  }
  return *g_roots;
}

}  // namespace

std::string AppConfig::API_ROOT_PATH() { return current().api; }
std::string AppConfig::GIFT_ICON_ROOT_PATH() { return current().giftIcon; }
std::string AppConfig::ASSET_ROOT_PATH() { return current().asset; }
std::string AppConfig::ASSET_ROOT_PATH_WITH_PLATFORM() { return current().asset + "android2018/"; }

std::string AppConfig::STREAMING_PATH_URL() {
  // The application's own data folder is where its built-in assets lie.
  return "jar:file://" + core::Paths::assetsRoot() + "!/assets/AssetBundles/";
}

void AppConfig::Configure(const std::string& apiRoot, const std::string& giftIconRoot, const std::string& assetRoot) {
  Roots roots = current();
  std::lock_guard lock(g_mutex);
  if (!apiRoot.empty()) roots.api = withoutSlash(apiRoot);
  if (!giftIconRoot.empty()) roots.giftIcon = withSlash(giftIconRoot);
  if (!assetRoot.empty()) roots.asset = withSlash(assetRoot);
  g_roots = roots;
}
