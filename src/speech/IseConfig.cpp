/*
 * Keeps one set of service settings, loaded on demand and shared behind a mutex. The public
 * functions lock, go through current() and hand out copies, so a later change does not alter a
 * string already returned.
 */
#include "speech/IseConfig.h"

#include <mutex>
#include <optional>

#include "platform/core/Config.h"
#include "platform/core/Statics.h"

namespace {

struct Values {
  std::string root, appId, apiKey;
};

std::mutex g_mutex;
std::optional<Values> g_values;

// The request path starts with "/", so "host//" is cut to "host" to avoid a doubled slash in the
// URL.
std::string withoutSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

Values load() {
  Values values{core::Config::text("GAME_ISE_ROOT", "ise_root"), core::Config::text("GAME_ISE_APP_ID", "ise_app_id"),
                core::Config::text("GAME_ISE_API_KEY", "ise_api_key")};
  values.root = withoutSlash(values.root);
  return values;
}

// Callers hold g_mutex.
Values& current() {
  if (!g_values) {
    g_values = load();
    // The hook takes g_mutex itself and std::mutex is not recursive, so a reset must not run while
    // this thread holds the lock. The next access after a reset loads again.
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
  // Loading first gives a "" argument a current value to keep.
  Values& v = current();
  if (!serviceRoot.empty()) v.root = withoutSlash(serviceRoot);
  if (!appId.empty()) v.appId = appId;
  if (!apiKey.empty()) v.apiKey = apiKey;
}
