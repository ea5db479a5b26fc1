/*
 * Resolves the three root addresses on first use and serves them from one cache guarded by a
 * mutex. The getters for those roots go through current(), which loads the settings while the
 * cache is empty; a statics reset empties it, so the next call reads the settings again. Configure
 * overwrites the cache with normalised values.
 */
#include "server/api/AppConfig.h"

#include <mutex>
#include <optional>

#include "platform/core/Config.h"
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

// Stripping first leaves exactly one slash at the end: "x" and "x//" both give "x/", and an empty
// text gives "/".
std::string withSlash(std::string s) { return withoutSlash(std::move(s)) + "/"; }

Roots load() {
  // The loopback development backend unless configured otherwise.
  Roots roots{core::Config::text("GAME_API_ROOT", "api_root", "http://127.0.0.1:8080"),
              core::Config::text("GAME_GIFT_ICON_ROOT", "gift_icon_root", "http://127.0.0.1:8080/gifts/"),
              core::Config::text("GAME_ASSET_ROOT", "asset_root", "http://127.0.0.1:8080/store/")};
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
  // Fetched before the lock is taken: current() locks the same mutex, which is not recursive, so
  // calling it further down would deadlock.
  Roots roots = current();
  std::lock_guard lock(g_mutex);
  if (!apiRoot.empty()) roots.api = withoutSlash(apiRoot);
  if (!giftIconRoot.empty()) roots.giftIcon = withSlash(giftIconRoot);
  if (!assetRoot.empty()) roots.asset = withSlash(assetRoot);
  g_roots = roots;
}
