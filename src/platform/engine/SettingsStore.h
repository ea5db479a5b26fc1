#pragma once
// A persistent key-value store of small settings: texts, 64-bit integers
// and floats by key (tokens, the last grade chosen, guide flags). Each key
// holds one value of one kind; a read of a key that is absent or holds
// another kind gives the default (0 or the empty text unless given).
// Writes report failure as false and log it; a failed write leaves the
// old value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored value.
using SettingValue = std::variant<std::string, std::int64_t, float>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  std::int64_t getInt(std::string_view key, std::int64_t defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0) const;
  bool setString(std::string_view key, std::string_view value);   // false when not written
  bool setInt(std::string_view key, std::int64_t value);
  bool setFloat(std::string_view key, float value);

  virtual std::optional<SettingValue> read(std::string_view key) const = 0;   // nullopt when absent
  virtual bool write(std::string_view key, const SettingValue& value) = 0;   // false when not written
  virtual bool hasKey(std::string_view key) const = 0;
  virtual bool deleteKey(std::string_view key) = 0;   // true also when the key was absent
  virtual bool save() = 0;                            // every write so far made durable; false on failure
};

}  // namespace engine
