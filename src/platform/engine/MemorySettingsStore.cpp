/*
 * Keeps settings in a map behind one mutex, which is taken anew by each call, so a hasKey() and a
 * following read() are two separate steps.
 */
#include "platform/engine/MemorySettingsStore.h"

namespace engine {

std::optional<SettingValue> MemorySettingsStore::read(std::string_view key) const {
  std::lock_guard lock(m_mutex);
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto it = m_values.find(key);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

bool MemorySettingsStore::write(std::string_view key, const SettingValue& value) {
  std::lock_guard lock(m_mutex);
  m_values.insert_or_assign(std::string(key), value);
  return true;
}

bool MemorySettingsStore::hasKey(std::string_view key) const {
  std::lock_guard lock(m_mutex);
  return m_values.find(key) != m_values.end();
}

bool MemorySettingsStore::deleteKey(std::string_view key) {
  std::lock_guard lock(m_mutex);
  if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
  // Deleting a key that is absent counts as success too.
  return true;
}

bool MemorySettingsStore::save() { return true; }

}  // namespace engine
