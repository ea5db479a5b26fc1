#include "platform/engine/SqliteSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"

namespace engine {
namespace {

// How each value is stored: its kind in its own column, because SQLite
// keeps a NaN float as NULL and would otherwise lose the kind.
enum Kind : int { kText = 0, kInteger = 1, kFloat = 2 };

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;   // another copy of the app holding the lock

// Binds keys and values with their exact byte lengths: embedded quotes,
// NULs or SQL in them are stored as they are.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Clears a statement after use so that it holds no read lock.
struct Reset {
  sqlite3_stmt* stmt;
  ~Reset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

bool makePrivateFile(const std::string& path, std::string& error) {
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !AppEnvironment::makeFolders(path.substr(0, slash))) {
    error = "cannot make the folder of " + path;
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // An older file may have been made with wider rights: narrow them.
  const bool narrowed = ::fchmod(fd, 0600) == 0;
  const int savedErrno = errno;
  ::close(fd);
  if (!narrowed) {
    error = "cannot set the mode of " + path + ": " + std::strerror(savedErrno);
    return false;
  }
  return true;
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Stamps a new file with the layout's version; a file stamped by a later
// build keeps its stamp (what this build cannot read, it reads as absent).
bool markSchema(sqlite3* db, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  if (version < 0) {
    error = sqlite3_errmsg(db);
    return false;
  }
  return version != 0 || exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), error);
}

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& path, std::string& error) {
  if (!makePrivateFile(path, error)) return nullptr;
  sqlite3* db = nullptr;
  // READWRITE without CREATE: the file exists now, with the mode set above.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db, path));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  std::string why;
  if (!exec(db,
            "CREATE TABLE IF NOT EXISTS settings ("
            "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
            why) ||
      !markSchema(db, why) || !store->prepare(why)) {
    error = path + " is not a usable settings file: " + why;
    return nullptr;
  }
  return store;
}

SqliteSettingsStore::SqliteSettingsStore(sqlite3* db, std::string path) : m_db(db), m_path(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  sqlite3_finalize(m_select);
  sqlite3_finalize(m_upsert);
  sqlite3_finalize(m_delete);
  sqlite3_close(m_db);
}

bool SqliteSettingsStore::prepare(std::string& error) {
  const struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&m_select, "SELECT kind, value FROM settings WHERE key = ?1"},
      {&m_upsert,
       "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&m_delete, "DELETE FROM settings WHERE key = ?1"},
  };
  for (const auto& s : statements) {
    if (sqlite3_prepare_v3(m_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(m_db);
      return false;
    }
  }
  return true;
}

bool SqliteSettingsStore::fail(const char* what, std::string_view key) const {
  // The key is named, never the value: values may be tokens.
  core::Log::error("[Settings] " + std::string(what) + " \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(m_db));
  return false;
}

std::optional<SettingValue> SqliteSettingsStore::read(std::string_view key) const {
  std::lock_guard lock(m_mutex);
  Reset reset{m_select};
  if (bindText(m_select, 1, key) != SQLITE_OK) {
    fail("reading", key);
    return std::nullopt;
  }
  const int rc = sqlite3_step(m_select);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    fail("reading", key);
    return std::nullopt;
  }
  switch (sqlite3_column_int(m_select, 0)) {
    case kText: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 1));
      const int bytes = sqlite3_column_bytes(m_select, 1);
      return SettingValue(std::string(text ? text : "", text ? static_cast<std::size_t>(bytes) : 0));
    }
    case kInteger: return SettingValue(static_cast<std::int64_t>(sqlite3_column_int64(m_select, 1)));
    case kFloat:
      if (sqlite3_column_type(m_select, 1) == SQLITE_NULL) return SettingValue(std::numeric_limits<float>::quiet_NaN());
      return SettingValue(static_cast<float>(sqlite3_column_double(m_select, 1)));
    default: return std::nullopt;   // a kind this build does not know: as if absent
  }
}

bool SqliteSettingsStore::write(std::string_view key, const SettingValue& value) {
  std::lock_guard lock(m_mutex);
  Reset reset{m_upsert};
  int rc = bindText(m_upsert, 1, key);
  if (auto* text = std::get_if<std::string>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_upsert, 2, kText);
    if (rc == SQLITE_OK) rc = bindText(m_upsert, 3, *text);
  } else if (auto* integer = std::get_if<std::int64_t>(&value)) {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_upsert, 2, kInteger);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(m_upsert, 3, *integer);
  } else {
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_upsert, 2, kFloat);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(m_upsert, 3, static_cast<double>(std::get<float>(value)));
  }
  if (rc != SQLITE_OK || sqlite3_step(m_upsert) != SQLITE_DONE) return fail("writing", key);
  return true;
}

bool SqliteSettingsStore::hasKey(std::string_view key) const {
  std::lock_guard lock(m_mutex);
  Reset reset{m_select};
  if (bindText(m_select, 1, key) != SQLITE_OK) return fail("reading", key);
  const int rc = sqlite3_step(m_select);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail("reading", key);
  return rc == SQLITE_ROW;
}

bool SqliteSettingsStore::deleteKey(std::string_view key) {
  std::lock_guard lock(m_mutex);
  Reset reset{m_delete};
  if (bindText(m_delete, 1, key) != SQLITE_OK || sqlite3_step(m_delete) != SQLITE_DONE) return fail("deleting", key);
  return true;
}

bool SqliteSettingsStore::save() {
  // Outside a transaction every statement commits on its own: each write
  // was durable when it returned true.
  return true;
}

}  // namespace engine
