/*
 * Builds the typed getters and setters on the virtual read() and write() that each concrete store
 * supplies.
 */
#include "platform/engine/SettingsStore.h"

namespace engine {
namespace {

// The kind must match exactly, with no conversion: an integer 5 read through getFloat() gives the
// default.
template <class T>
T readAs(const SettingsStore& store, std::string_view key, T defaultValue) {
  // The value read is a local copy, so its text can be moved out without touching the store.
  if (auto value = store.read(key))
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
  return defaultValue;
}

}  // namespace

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
  return readAs<std::string>(*this, key, std::string(defaultValue));
}

std::int64_t SettingsStore::getInt(std::string_view key, std::int64_t defaultValue) const {
  return readAs<std::int64_t>(*this, key, defaultValue);
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
  return readAs<float>(*this, key, defaultValue);
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
  return write(key, SettingValue(std::string(value)));
}

bool SettingsStore::setInt(std::string_view key, std::int64_t value) { return write(key, SettingValue(value)); }
bool SettingsStore::setFloat(std::string_view key, float value) { return write(key, SettingValue(value)); }

}  // namespace engine
