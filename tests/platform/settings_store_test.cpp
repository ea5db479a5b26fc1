// The settings stores: defaults and kinds, keys and values kept literally,
// the SQLite file's persistence, privacy and failures, and the current
// store reached through engine::Settings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AppEnvironment.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SqliteSettingsStore.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer.
  // The path is left empty if no folder could be made.
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  // The error_code overload reports failure without a filesystem exception, which must not escape
  // a destructor.
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Keeps the permission bits together with the set-id and sticky bits, and drops the file type. A
// path that cannot be read gives 0, which matches neither 0600 nor 0700.
unsigned modeOf(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A failed open is recorded along with the store's own message, but the test goes on, so the
// result may be null.
std::unique_ptr<engine::SqliteSettingsStore> openOrFail(const std::string& path) {
  std::string error;
  auto store = engine::SqliteSettingsStore::open(path, error);
  EXPECT_TRUE(store) << error;
  return store;
}

// Behaviour every store shares, run on each kind.
class AnyStore : public ::testing::TestWithParam<const char*> {
 protected:
  // The parameter picks the implementation, and the tests then see only the common interface, so
  // both kinds must give the same answers.
  void SetUp() override {
    if (std::string(GetParam()) == "memory") m_store = std::make_unique<engine::MemorySettingsStore>();
    else m_store = openOrFail(m_folder.file("settings.sqlite"));
    // A fatal failure in SetUp keeps gtest from running the test body, so store() is never used on
    // a null pointer.
    ASSERT_TRUE(m_store);
  }
  SettingsStore& store() { return *m_store; }

 private:
  // Declared before the store on purpose: members are destroyed in reverse order, so the database
  // is closed before its folder is removed.
  TempFolder m_folder;
  std::unique_ptr<SettingsStore> m_store;
};

// Without an explicit default, the fallbacks are empty text, 0 and 0.0. Reading with a default
// must not write it, which the final hasKey confirms.
TEST_P(AnyStore, AbsentKeysReadTheirDefaults) {
  EXPECT_EQ(store().getString("startup"), "");
  EXPECT_EQ(store().getString("startup", "first"), "first");
  EXPECT_EQ(store().getInt("last_select_grade_id"), 0);
  EXPECT_EQ(store().getInt("last_select_grade_id", 10), 10);
  EXPECT_EQ(store().getFloat("volume"), 0.0f);
  EXPECT_EQ(store().getFloat("volume", 0.5f), 0.5f);
  EXPECT_FALSE(store().hasKey("startup"));
}

TEST_P(AnyStore, ValuesOfEachKindReadBackExactly) {
  // The length 6 is needed because the text contains a NUL: a, NUL, b, a double quote, a single
  // quote and a newline. Without it the string would end after "a".
  const std::string binary("a\0b\"'\n", 6);
  ASSERT_TRUE(store().setString("text", "Logined"));
  ASSERT_TRUE(store().setString("binary", binary));
  ASSERT_TRUE(store().setString("empty", ""));
  ASSERT_TRUE(store().setInt("big", std::numeric_limits<std::int64_t>::max()));
  ASSERT_TRUE(store().setInt("small", std::numeric_limits<std::int64_t>::min()));
  // The lowest signed 32-bit value, which must come back with its sign and without being widened
  // to something else.
  ASSERT_TRUE(store().setInt("logged_out", -2147483648LL));
  ASSERT_TRUE(store().setFloat("third", 1.0f / 3.0f));
  ASSERT_TRUE(store().setFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(store().setFloat("inf", -std::numeric_limits<float>::infinity()));

  EXPECT_EQ(store().getString("text"), "Logined");
  EXPECT_EQ(store().getString("binary"), binary);
  EXPECT_TRUE(store().hasKey("empty"));
  EXPECT_EQ(store().getString("empty", "default"), "") << "a stored empty text is not absent";
  EXPECT_EQ(store().getInt("big"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(store().getInt("small"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(store().getInt("logged_out"), -2147483648LL);
  // Exact equality is intended: one third has no finite binary form, so a store that rounded it
  // through short decimal text would fail here.
  EXPECT_EQ(store().getFloat("third"), 1.0f / 3.0f);
  // NaN is not equal even to itself, so it needs isnan rather than a comparison.
  EXPECT_TRUE(std::isnan(store().getFloat("nan")));
  EXPECT_EQ(store().getFloat("inf"), -std::numeric_limits<float>::infinity());
}

TEST_P(AnyStore, AKeyHoldsOneKindAndOtherKindsReadTheDefault) {
  // No conversion takes place between kinds: the integer 31 read as text gives the caller's
  // default, not "31".
  store().setInt("grade", 31);
  EXPECT_EQ(store().getString("grade", "none"), "none");
  EXPECT_EQ(store().getFloat("grade", -1.0f), -1.0f);

  store().setString("grade", "31");
  EXPECT_EQ(store().getInt("grade", 10), 10) << "the later write replaced the kind";
  EXPECT_EQ(store().getString("grade"), "31");
}

TEST_P(AnyStore, KeysAreStoredLiterally) {
  // Covers SQL quoting, the wildcards % and _, an empty key, a key outside ASCII and one with an
  // embedded NUL. That one needs its length of 7: three letters, the NUL and three more letters.
  const std::vector<std::string> keys{
      "x'); DROP TABLE settings; --", "\"quoted\"", "it's", "%", "_", "", "键", std::string("nul\0key", 7), "3_25"};
  // Every key is written before any is read, with its index as the value. If two keys were
  // confused, such as "%" at 3 and "_" at 4, the earlier one would read back the later index.
  for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store().setInt(keys[i], static_cast<std::int64_t>(i)));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(store().hasKey(keys[i])) << i;
    EXPECT_EQ(store().getInt(keys[i], -1), static_cast<std::int64_t>(i)) << i;
  }
  EXPECT_FALSE(store().hasKey("x")) << "no pattern matching";
  EXPECT_FALSE(store().hasKey("nul")) << "no cut at a NUL";
  // Only the start of the stored key "3_25", so a prefix must not count as a match.
  EXPECT_FALSE(store().hasKey("3_2"));
}

TEST_P(AnyStore, DeleteRemovesOneKeyAndAbsentKeysDeleteQuietly) {
  store().setString("access_token", "abc");
  store().setString("refresh_token", "def");
  EXPECT_TRUE(store().deleteKey("access_token"));
  // Deleting is idempotent: the second call finds nothing and still reports success, as does a key
  // that was never written.
  EXPECT_TRUE(store().deleteKey("access_token"));
  EXPECT_TRUE(store().deleteKey("never_written"));
  EXPECT_FALSE(store().hasKey("access_token"));
  EXPECT_EQ(store().getString("refresh_token"), "def");
  EXPECT_TRUE(store().save());
}

// Runs each AnyStore test once per kind. The lambda puts the kind into the test's name, and gtest
// requires such names to be unique and free of characters like spaces.
INSTANTIATE_TEST_SUITE_P(Stores, AnyStore, ::testing::Values("memory", "sqlite"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SqliteSettingsStoreTest, ValuesSurviveAReopenWithoutSave) {
  TempFolder folder;
  // Neither "nested" nor "config" exists yet, so opening the store has to create the folders as
  // well.
  const std::string path = folder.file("nested/config/settings.sqlite");
  {
    // This store lives only in the inner block, so it is closed before the file is opened again.
    // save() is never called, which means the writes themselves must reach the file.
    auto store = openOrFail(path);
    store->setString("access_token", "token");
    store->setInt("expire_at", 4102444800LL);
    store->setFloat("volume", 0.25f);
    store->setString("deleted", "x");
    store->deleteKey("deleted");
    // Overwrites the earlier value, so the reopened store must return the number ending in 801.
    // Both values exceed the signed 32-bit maximum of 2147483647.
    store->setInt("expire_at", 4102444801LL);
  }
  auto store = openOrFail(path);
  EXPECT_EQ(store->getString("access_token"), "token");
  EXPECT_EQ(store->getInt("expire_at"), 4102444801LL);
  EXPECT_EQ(store->getFloat("volume"), 0.25f);
  EXPECT_FALSE(store->hasKey("deleted"));
}

TEST(SqliteSettingsStoreTest, WritesAreVisibleToAnotherConnectionAtOnce) {
  TempFolder folder;
  auto writer = openOrFail(folder.file("settings.sqlite"));
  // The reader is opened before the write, so it cannot simply have picked up the value while
  // opening.
  auto reader = openOrFail(folder.file("settings.sqlite"));
  writer->setString("startup", "Logined");
  EXPECT_EQ(reader->getString("startup"), "Logined");
}

TEST(SqliteSettingsStoreTest, TheFileIsPrivate) {
  TempFolder folder;
  const std::string fresh = folder.file("new/settings.sqlite");
  // The temporary store is closed at the end of this statement; the modes below are those left on
  // disk.
  openOrFail(fresh)->setString("access_token", "secret");
  EXPECT_EQ(modeOf(fresh), 0600u);
  EXPECT_EQ(modeOf(folder.file("new")), 0700u);

  const std::string older = folder.file("older.sqlite");
  // Creates an empty file, which opening must accept as a new database. The mode is then set
  // explicitly, so the result does not depend on the process's umask.
  std::ofstream(older).close();
  ::chmod(older.c_str(), 0644);
  openOrFail(older);
  EXPECT_EQ(modeOf(older), 0600u) << "a file made with wider rights is narrowed";
}

TEST(SqliteSettingsStoreTest, AFileThatIsNoSettingsDatabaseIsReportedAndLeftAlone) {
  TempFolder folder;
  const std::string path = folder.file("settings.sqlite");
  const std::string garbage(4096, 'x');
  // The temporary stream is closed at the end of the statement, so all 4096 bytes are written
  // before the open below.
  std::ofstream(path, std::ios::binary) << garbage;

  std::string error;
  EXPECT_FALSE(engine::SqliteSettingsStore::open(path, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  std::ifstream in(path, std::ios::binary);
  // Comparing the whole content shows that the refused open neither overwrote nor extended the
  // file.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST(SqliteSettingsStoreTest, APathThatCannotHoldAFileIsReported) {
  TempFolder folder;
  // "plain" is a regular file, so no path below it can be created.
  std::ofstream(folder.file("plain")).close();
  std::string error;
  EXPECT_FALSE(engine::SqliteSettingsStore::open(folder.file("plain/settings.sqlite"), error));
  EXPECT_FALSE(error.empty());
  // Cleared so that the message from the first failure cannot satisfy the second check.
  error.clear();
  fs::create_directory(folder.file("folder"));
  EXPECT_FALSE(engine::SqliteSettingsStore::open(folder.file("folder"), error));
  EXPECT_FALSE(error.empty());
}

class SettingsTest : public EngineTest {};

TEST_F(SettingsTest, TheCurrentStoreIsInMemoryUntilOneIsInstalled) {
  // The cast looks at the store's actual type, since Settings hands it out through the base
  // interface.
  EXPECT_NE(dynamic_cast<engine::MemorySettingsStore*>(engine::Settings::store().get()), nullptr);
  engine::Settings::setInt("last_select_grade_id", 31);
  EXPECT_EQ(engine::Settings::getInt("last_select_grade_id", 10), 31);

  TempFolder folder;
  // The test keeps a share of the store so it can check directly that calls through Settings reach
  // this object. It is declared after the folder and therefore released first.
  std::shared_ptr<engine::SqliteSettingsStore> file = openOrFail(folder.file("settings.sqlite"));
  engine::Settings::install(file);
  EXPECT_EQ(engine::Settings::getInt("last_select_grade_id", 10), 10) << "the installed store starts from its file";
  EXPECT_TRUE(engine::Settings::setString("startup", "Logined"));
  EXPECT_TRUE(engine::Settings::hasKey("startup"));
  EXPECT_EQ(file->getString("startup"), "Logined");
  EXPECT_TRUE(engine::Settings::deleteKey("startup"));
  EXPECT_FALSE(file->hasKey("startup"));
  EXPECT_TRUE(engine::Settings::save());

  // Installing null does not leave Settings without a store: the read below still works and
  // returns its default.
  engine::Settings::install(nullptr);
  EXPECT_EQ(engine::Settings::getString("startup", "empty store"), "empty store");
}

TEST(SettingsResetTest, EachEngineStartsWithAnEmptyStore) {
  {
    // Settings is reached through static functions, so values could carry over from one engine to
    // the next. This engine is destroyed before the second one starts.
    engine::Engine engine;
    engine::Settings::setString("access_token", "left over");
    engine::Settings::setFloat("volume", 0.5f);
  }
  engine::Engine engine;
  EXPECT_FALSE(engine::Settings::hasKey("access_token"));
  EXPECT_EQ(engine::Settings::getFloat("volume"), 0.0f);
}

TEST(SettingsResetTest, AnInstalledStoreIsClosedWhenTheEngineShutsDown) {
  std::weak_ptr<SettingsStore> installed;
  {
    engine::Engine engine;
    auto store = std::make_shared<engine::MemorySettingsStore>();
    // A weak pointer watches the store without keeping it alive.
    installed = store;
    // The move gives away the test's only owning pointer, so the store's lifetime no longer
    // depends on this block's local variable.
    engine::Settings::install(std::move(store));
  }
  EXPECT_TRUE(installed.expired());
}

}  // namespace
