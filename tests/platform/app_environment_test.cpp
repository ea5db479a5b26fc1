// Where the app keeps its files: test paths, the environment variables and
// the XDG folders they fall back to, and folders made on demand.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/AppEnvironment.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using engine::AppEnvironment;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  // A saved nullopt means the variable was absent, so it is unset again rather than left as an
  // empty string.
  ~EnvGuard() {
    for (const auto& [name, value] : m_saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  // A null `value` removes the variable, while "" sets it to empty; the cases below need both.
  void set(const std::string& name, const char* value) {
    // Only the first change of a name records its old value. HOME is set once per case below, and
    // saving again on the second case would restore the first case's path instead of the real one.
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name.c_str());
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name.c_str(), value, 1);
    else ::unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

// Gives each test its own temporary folder. `env` is a member, so the variables go back only when
// the fixture is destroyed, after TearDown has run.
class AppEnvironmentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // mkdtemp overwrites the X's in place, so it needs a writable string, and `pattern` then holds
    // the name of the folder made.
    std::string pattern = (fs::temp_directory_path() / "app-env-test-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    m_root = pattern;
  }
  void TearDown() override {
    EngineTest::TearDown();
    // With an error code, remove_all reports a failed cleanup here instead of throwing.
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }
  std::string m_root;
  EnvGuard env;
};

// Permission bits without the file type, or 0 if the path can't be read, so a missing folder fails
// a comparison with 0700.
unsigned modeOf(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST_F(AppEnvironmentTest, TestPathsWinAndFoldersAreMadePrivateOnDemand) {
  AppEnvironment::setPersistentDataPath(m_root + "/data/deep/");
  AppEnvironment::setTemporaryCachePath(m_root + "/cache");
  AppEnvironment::setSettingsFile(m_root + "/config/settings.sqlite");

  // Setting a path creates nothing; the getter calls that follow make the folders, parents
  // included, and drop the trailing slash.
  EXPECT_FALSE(fs::exists(m_root + "/data"));
  EXPECT_EQ(AppEnvironment::persistentDataPath(), m_root + "/data/deep");
  EXPECT_EQ(AppEnvironment::temporaryCachePath(), m_root + "/cache");
  EXPECT_EQ(AppEnvironment::settingsFile(), m_root + "/config/settings.sqlite");
  EXPECT_EQ(modeOf(m_root + "/data"), 0700u);
  EXPECT_EQ(modeOf(m_root + "/data/deep"), 0700u);
  EXPECT_EQ(modeOf(m_root + "/cache"), 0700u);
  EXPECT_FALSE(fs::exists(m_root + "/config")) << "the store makes its own folder";

  fs::remove_all(m_root + "/data");
  EXPECT_TRUE(fs::is_directory(AppEnvironment::persistentDataPath())) << "made again after the cache was emptied";
}

TEST_F(AppEnvironmentTest, EnvironmentVariablesThenXdgFoldersThenHome) {
  // Every absolute path below lies under the test's folder.
  const std::string r = m_root;
  struct Case {
    const char* game;
    const char* xdg;
    const char* home;
    std::string data, cache, settings;
  };
  // In order: the app's own variable wins and is used as it is, even for the settings file; a
  // trailing slash on an XDG folder is not doubled; a relative XDG path is passed over for HOME;
  // empty variables count as absent.
  const Case cases[] = {
      {"/given", "/xdg", "/home/kid", "/given", "/given", "/given"},
      {nullptr, "/xdg/", "/home/kid", "/xdg/cardgame", "/xdg/cardgame", "/xdg/cardgame/settings.sqlite"},
      {nullptr, "relative/xdg", "/home/kid", "/home/kid/.local/share/cardgame", "/home/kid/.cache/cardgame",
       "/home/kid/.config/cardgame/settings.sqlite"},
      {"", "", "/home/kid", "/home/kid/.local/share/cardgame", "/home/kid/.cache/cardgame",
       "/home/kid/.config/cardgame/settings.sqlite"},
  };
  // Absent stays absent, "" stays empty, an absolute path moves under r.
  auto value = [&r](const char* v) {
    // With r = "/tmp/t", "/xdg/" becomes "/tmp/t/xdg/", but "relative/xdg" stays relative, which
    // its case depends on.
    return v ? std::optional<std::string>(v[0] == '/' ? r + v : v) : std::nullopt;
  };
  auto set = [this](const char* name, const std::optional<std::string>& v) { env.set(name, v ? v->c_str() : nullptr); };
  for (const auto& c : cases) {
    for (const char* name : {"GAME_DATA_DIR", "GAME_CACHE_DIR", "GAME_SETTINGS_FILE"}) set(name, value(c.game));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) set(name, value(c.xdg));
    set("HOME", value(c.home));
    EXPECT_EQ(AppEnvironment::persistentDataPath(), r + c.data) << c.data;
    EXPECT_EQ(AppEnvironment::temporaryCachePath(), r + c.cache) << c.cache;
    EXPECT_EQ(AppEnvironment::settingsFile(), r + c.settings) << c.settings;
  }
}

// Uses no fixture because the engine has to be destroyed in the middle of the test.
TEST(AppEnvironmentResetTest, TestPathsAreUndoneWhenTheEngineShutsDown) {
  std::string before;
  {
    engine::Engine engine;
    before = AppEnvironment::settingsFile();
    AppEnvironment::setSettingsFile("/nowhere/settings.sqlite");
  }
  EXPECT_EQ(AppEnvironment::settingsFile(), before);
}

TEST(AppEnvironmentFoldersTest, AFileInTheWayIsReported) {
  const std::string file = (fs::temp_directory_path() / "app-env-test-plain-file").string();
  { std::ofstream(file).put('x'); }
  // Refused alike: a path that is itself a plain file, one that would lie below it, and an empty
  // path.
  EXPECT_FALSE(AppEnvironment::makeFolders(file));
  EXPECT_FALSE(AppEnvironment::makeFolders(file + "/below"));
  EXPECT_FALSE(AppEnvironment::makeFolders(""));
  fs::remove(file);
}

}  // namespace
