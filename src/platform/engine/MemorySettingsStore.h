#pragma once
// A settings store that lives only as long as the object: the engine's
// store until the app installs a file-backed one, and the store of tests.

#include <map>
#include <mutex>

#include "platform/engine/SettingsStore.h"

namespace engine {

class MemorySettingsStore final : public SettingsStore {
 public:
  std::optional<SettingValue> read(std::string_view key) const override;
  bool write(std::string_view key, const SettingValue& value) override;
  bool hasKey(std::string_view key) const override;
  bool deleteKey(std::string_view key) override;
  bool save() override;                 // nothing to do: always true

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, SettingValue, std::less<>> m_values;
};

}  // namespace engine
