#pragma once
// The settings store of the app: one SQLite file. Every write is committed
// before it returns, so a crash loses nothing that was reported written.
// The file holds login tokens: it is made with mode 0600 and set back to
// 0600 when opened. Keys and values only ever reach SQL as bound
// parameters. A file that cannot be opened or is not a settings database
// is left as it is and reported by open().

#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteSettingsStore final : public SettingsStore {
 public:
  /// Opens the store at `path`, making the file and its folders when
  /// missing; nullptr with `error` set when it cannot be used.
  static std::unique_ptr<SqliteSettingsStore> open(const std::string& path, std::string& error);
  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  const std::string& path() const { return m_path; }

  std::optional<SettingValue> read(std::string_view key) const override;
  bool write(std::string_view key, const SettingValue& value) override;
  bool hasKey(std::string_view key) const override;
  bool deleteKey(std::string_view key) override;
  bool save() override;                 // writes are committed at once: always true

 private:
  SqliteSettingsStore(sqlite3* db, std::string path);
  bool prepare(std::string& error);
  bool fail(const char* what, std::string_view key) const;   // logs, returns false

  sqlite3* m_db;
  std::string m_path;
  mutable std::mutex m_mutex;
  sqlite3_stmt* m_select = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
};

}  // namespace engine
