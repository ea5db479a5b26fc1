#pragma once
// The settings store in use, reached the way the game reads and writes
// its stored settings. An in-memory store until one is installed (the app
// installs the SQLite file at start); the installed store is dropped with
// the other statics, so each test starts with an empty in-memory store.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/SettingsStore.h"

namespace engine {

class Settings {
 public:
  static std::shared_ptr<SettingsStore> store();            // the store in use
  static void install(std::shared_ptr<SettingsStore> store);   // nullptr: a fresh in-memory store

  static std::string getString(std::string_view key, std::string_view defaultValue = {});
  static std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0);
  static float getFloat(std::string_view key, float defaultValue = 0);
  static bool setString(std::string_view key, std::string_view value);   // false when not written
  static bool setInt(std::string_view key, std::int64_t value);
  static bool setFloat(std::string_view key, float value);
  static bool hasKey(std::string_view key);
  static bool deleteKey(std::string_view key);
  static bool save();
};

}  // namespace engine
