/*
 * Works out where data, cache and settings live: an override set in the process wins, then a
 * variable with the exact path, then an XDG base folder, then a folder under the home. The setters
 * store overrides under g_mutex; the getters copy one out and resolve it afresh on each call, so a
 * changed override or variable shows at the next call. The two folder getters also create what
 * they return.
 */
#include "platform/engine/AppEnvironment.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::string g_dataOverride;
std::string g_cacheOverride;
std::string g_settingsOverride;
bool g_resetRegistered = false;

// Stops at one character so that the root "/" survives; "/a//" becomes "/a".
std::string trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// HOME comes first, then the user's entry in the password database, then /tmp, so the result is
// not empty.
std::string home() {
  if (std::string h = env("HOME"); !h.empty()) return trimmed(h);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return trimmed(found->pw_dir);
  return "/tmp";
}

// The XDG rule: a base folder from the environment counts only when absolute.
std::string xdgBase(const char* variable, const char* fallbackUnderHome) {
  if (std::string base = env(variable); !base.empty() && base.front() == '/') return trimmed(base);
  return home() + "/" + fallbackUnderHome;
}

std::string resolve(const std::string& override, const char* variable, const char* xdgVariable,
                    const char* xdgFallback, const char* leaf) {
  if (!override.empty()) return override;
  if (std::string value = env(variable); !value.empty()) return trimmed(value);
  return xdgBase(xdgVariable, xdgFallback) + "/" + leaf;
}

// Copies under the lock, so that the path is resolved and its folders made without holding it.
std::string overrideOf(const std::string& slot) {
  std::lock_guard lock(g_mutex);
  return slot;
}

void setOverride(std::string& slot, std::string path) {
  // Done before the lock below is taken: the reset function locks g_mutex itself, and a std::mutex
  // is not recursive.
  core::registerResetOnce(g_resetRegistered, [] {
    std::lock_guard lock(g_mutex);
    g_dataOverride.clear();
    g_cacheOverride.clear();
    g_settingsOverride.clear();
  });
  std::lock_guard lock(g_mutex);
  slot = trimmed(std::move(path));
}

// A failure is only logged; the caller gets the path all the same.
std::string madeFolder(std::string path) {
  if (!AppEnvironment::makeFolders(path)) core::Log::error("[AppEnvironment] cannot make the folder " + path);
  return path;
}

}  // namespace

std::string AppEnvironment::persistentDataPath() {
  return madeFolder(resolve(overrideOf(g_dataOverride), "GAME_DATA_DIR", "XDG_DATA_HOME", ".local/share", "cardgame"));
}

std::string AppEnvironment::temporaryCachePath() {
  return madeFolder(resolve(overrideOf(g_cacheOverride), "GAME_CACHE_DIR", "XDG_CACHE_HOME", ".cache", "cardgame"));
}

std::string AppEnvironment::settingsFile() {
  return resolve(overrideOf(g_settingsOverride), "GAME_SETTINGS_FILE", "XDG_CONFIG_HOME", ".config",
                 "cardgame/settings.sqlite");
}

void AppEnvironment::setPersistentDataPath(std::string path) { setOverride(g_dataOverride, std::move(path)); }
void AppEnvironment::setTemporaryCachePath(std::string path) { setOverride(g_cacheOverride, std::move(path)); }
void AppEnvironment::setSettingsFile(std::string path) { setOverride(g_settingsOverride, std::move(path)); }

bool AppEnvironment::makeFolders(const std::string& path) {
  if (path.empty()) return false;
  // Walk the components so that every folder this makes is private.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    // EEXIST is fine for parents already there: "/a/b" tries "/a", then "/a/b".
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Must come before the loop step, where npos + 1 would wrap to 0.
    if (end == std::string::npos) break;
  }
  // A plain file also gives EEXIST, so the last look checks that a folder is there.
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace engine
