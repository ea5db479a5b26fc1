// Configured values: the environment wins over the config file, which wins
// over the fallback; a broken file is ignored with a log line.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Config.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

namespace {

// Writes small JSON files, points GAME_CONFIG at them and checks which source core::Config answers
// from. A lookup names an environment variable, a key in the file and a fallback. The file is
// remembered after it is read, so a test sets GAME_CONFIG before its first lookup, and the base
// TearDown clears that memory for the next test.
class ConfigTest : public EngineTest {
 protected:
  // Environment variables belong to the whole process, so values left here would reach later
  // tests.
  void TearDown() override {
    ::unsetenv("GAME_CONFIG");
    ::unsetenv("GAME_TEST_VALUE");
    EngineTest::TearDown();   // the static reset forgets the file read here
  }
  TempFolder folder;
};

TEST_F(ConfigTest, EnvironmentThenFileThenFallback) {
  ::setenv("GAME_CONFIG", folder.write("game.json", R"({"test_value": "from file", "number": 3})").c_str(), 1);
  EXPECT_EQ(core::Config::text("GAME_TEST_VALUE", "test_value", "fallback"), "from file");
  EXPECT_EQ(core::Config::text("GAME_TEST_VALUE", "missing", "fallback"), "fallback");
  EXPECT_EQ(core::Config::text("GAME_TEST_VALUE", "number", "fallback"), "fallback") << "only texts count";
  ::setenv("GAME_TEST_VALUE", "from env", 1);
  // The variable changed after earlier lookups and takes effect at once, so the environment is
  // asked on each call.
  EXPECT_EQ(core::Config::text("GAME_TEST_VALUE", "test_value", "fallback"), "from env");
  ::setenv("GAME_TEST_VALUE", "", 1);
  EXPECT_EQ(core::Config::text("GAME_TEST_VALUE", "test_value", "fallback"), "from file") << "an empty variable is unset";
}

TEST_F(ConfigTest, SwitchesReadOffWordsFromTheEnvironmentAndBooleansFromTheFile) {
  ::setenv("GAME_CONFIG", folder.write("game.json", R"({"on": true, "off": false, "text": "false"})").c_str(), 1);
  EXPECT_TRUE(core::Config::flag("GAME_TEST_VALUE", "on", false));
  // The fallback is the opposite of the expected answer here, so a key that was not found cannot
  // pass for one that was read.
  EXPECT_FALSE(core::Config::flag("GAME_TEST_VALUE", "off", true));
  EXPECT_TRUE(core::Config::flag("GAME_TEST_VALUE", "text", true)) << "a text in the file is no boolean";
  for (const char* off : {"0", "false", "off"}) {
    ::setenv("GAME_TEST_VALUE", off, 1);
    // The file says true for this key, so the false can come only from the environment.
    EXPECT_FALSE(core::Config::flag("GAME_TEST_VALUE", "on", true)) << off;
  }
  ::setenv("GAME_TEST_VALUE", "yes", 1);
  // A word outside the off list switches on, even against a false in the file.
  EXPECT_TRUE(core::Config::flag("GAME_TEST_VALUE", "off", false));
}

// The text is an array that breaks off, so it yields no keys and lookups go on to the fallback.
TEST_F(ConfigTest, AFileThatIsNoObjectIsIgnoredAndLogged) {
  ::setenv("GAME_CONFIG", folder.write("game.json", "[1, 2").c_str(), 1);
  EXPECT_EQ(core::Config::text("GAME_TEST_VALUE", "test_value", "fallback"), "fallback");
  EXPECT_TRUE(log.containsPart("is not a JSON object"));
}

}  // namespace
