/*
 * Forwards settings calls to one shared store, made in memory on first use. The mutex guards only
 * the pointer: the forwarded call runs after store() has released it, so a store must do its own
 * locking if threads share it. The shared pointer keeps a replaced store alive until calls already
 * using it end.
 */
#include "platform/engine/Settings.h"

#include <mutex>

#include "platform/core/Statics.h"
#include "platform/engine/MemorySettingsStore.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::shared_ptr<SettingsStore> g_store;
bool g_resetRegistered = false;

// Callers hold the lock.
void registerReset() {
  core::registerResetOnce(g_resetRegistered, [] {
    // Declared before the lock, so it is destroyed after the unlock: if this was the last
    // reference, the store closes without g_mutex held.
    std::shared_ptr<SettingsStore> dropped;
    std::lock_guard lock(g_mutex);
    dropped.swap(g_store);
  });
}

}  // namespace

std::shared_ptr<SettingsStore> Settings::store() {
  std::lock_guard lock(g_mutex);
  if (!g_store) {
    g_store = std::make_shared<MemorySettingsStore>();
    registerReset();
  }
  return g_store;
}

void Settings::install(std::shared_ptr<SettingsStore> store) {
  // Outlives the lock for the same reason as in the reset above.
  std::shared_ptr<SettingsStore> previous;
  std::lock_guard lock(g_mutex);
  previous = std::move(g_store);
  g_store = store ? std::move(store) : std::make_shared<MemorySettingsStore>();
  registerReset();
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) {
  return store()->getString(key, defaultValue);
}
std::int64_t Settings::getInt(std::string_view key, std::int64_t defaultValue) {
  return store()->getInt(key, defaultValue);
}
float Settings::getFloat(std::string_view key, float defaultValue) { return store()->getFloat(key, defaultValue); }
bool Settings::setString(std::string_view key, std::string_view value) { return store()->setString(key, value); }
bool Settings::setInt(std::string_view key, std::int64_t value) { return store()->setInt(key, value); }
bool Settings::setFloat(std::string_view key, float value) { return store()->setFloat(key, value); }
bool Settings::hasKey(std::string_view key) { return store()->hasKey(key); }
bool Settings::deleteKey(std::string_view key) { return store()->deleteKey(key); }
bool Settings::save() { return store()->save(); }

}  // namespace engine
