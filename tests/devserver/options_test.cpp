// The development backend's settings: the settings file of the data
// folder, the flags over it, and what neither may say.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"
#include "support/TempFolder.h"

namespace {

using devserver::Options;

// Feeds the option parser command lines built in memory and settings files written to temporary
// folders, then checks the filled Options or the error text. The helper puts a program name in
// front as argv[0], so callers list only the flags. The pointers it passes point into its own copy
// of the arguments, which lives until the parser has returned. Every parse gets a new Options, so
// no value carries over from an earlier one.
bool parse(std::vector<std::string> args, Options& options, std::string& error) {
  std::vector<const char*> argv{"devserver"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return devserver::parseOptions(int(argv.size()), argv.data(), options, error);
}

TEST(DevServerOptions, FlagsOverTheSettingsFile) {
  TempFolder data;
  // The port here differs from both the flag's 0 and the default 8080, so the result shows which
  // source won.
  data.write("settings.json", R"({"port": 9000, "store": "course", "sms_codes": ["111111", "222222"],
                                  "ise_app_id": "app", "ise_api_key": "key-secret", "ise_score": "fixed:55",
                                  "token_lifetime": 60, "save": true})");
  // The comment and the blank line are skipped, leaving two codes. They replace the two in the
  // settings file and are not added to them.
  data.write("codes.txt", "# accepted codes\n333333\n\n444444\n");
  Options o;
  std::string error;
  // Both spellings of a flag are used: the value after an equals sign and the value as the next
  // argument.
  ASSERT_TRUE(parse({"--data", data.path(), "--port=0", "--ise-score", "loudness", "--sms-codes-file", data / "codes.txt"},
                    o, error))
      << error;
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.resolvedStoreFolder(), data / "course") << "a relative path of the file is the data folder's";
  // Neither source names a gift folder, so it falls back to "gifts" inside the data folder.
  EXPECT_EQ(o.resolvedGiftFolder(), data / "gifts");
  EXPECT_EQ(o.smsCodes, (std::vector<std::string>{"333333", "444444"}));
  // No flag touches the key, the lifetime or the save switch, so the file's values must survive.
  EXPECT_EQ(o.iseApiKey, "key-secret");
  EXPECT_EQ(o.iseRule, devserver::ScoreRule::Loudness);
  EXPECT_EQ(o.tokenLifetime, 60);
  EXPECT_TRUE(o.saveState);

  Options defaults;
  // Without --data no settings file is read, so these are the built-in values. The default address
  // is loopback, reachable from this machine only.
  ASSERT_TRUE(parse({}, defaults, error));
  EXPECT_EQ(defaults.port, 8080);
  EXPECT_EQ(defaults.address, "127.0.0.1");
  EXPECT_EQ(defaults.smsCodes, (std::vector<std::string>{"123456"}));
  EXPECT_EQ(defaults.resolvedStoreFolder(), "");
  EXPECT_FALSE(defaults.https());
}

// The bare flag means true, so turning off a true in the file takes the form
// "--leave-unpaid=false".
TEST(DevServerOptions, LeavingOrdersUnpaidIsOffUnlessTheFileOrTheFlagSaysSo) {
  struct Case {
    const char* what;
    const char* settings;   // nullptr: no settings file
    std::vector<std::string> flags;
    bool expected;
  } cases[] = {
      {"neither", nullptr, {}, false},
      {"the flag", nullptr, {"--leave-unpaid"}, true},
      {"the file", R"({"leave_unpaid": true})", {}, true},
      {"the flag over the file", R"({"leave_unpaid": true})", {"--leave-unpaid=false"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one case's settings file out of the next. In cases without
    // settings the folder has no settings.json, and parsing must still succeed.
    TempFolder data;
    if (c.settings) data.write("settings.json", c.settings);
    std::vector<std::string> args{"--data", data.path()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    Options o;
    std::string error;
    ASSERT_TRUE(parse(args, o, error)) << error;
    EXPECT_EQ(o.leaveUnpaid, c.expected);
  }
  TempFolder data;
  // A string is not converted to a boolean; the error has to name the setting so the user can find
  // it.
  data.write("settings.json", R"({"leave_unpaid": "yes"})");
  Options o;
  std::string error;
  EXPECT_FALSE(parse({"--data", data.path()}, o, error));
  EXPECT_NE(error.find("leave_unpaid"), std::string::npos) << error;
}

TEST(DevServerOptions, BadSettingsAreRefusedWithoutEchoingValues) {
  TempFolder data;
  // Some values sit just past a limit: 65536 is one above the highest port, and 101 one above a
  // full score of 100. "2h" must be refused whole, not read as 2.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* settings;   // nullptr: no settings file
  } cases[] = {
      {"an unknown flag", {"--prot", "1"}, nullptr},
      {"a flag without its value", {"--port"}, nullptr},
      {"a port out of range", {"--port", "65536"}, nullptr},
      {"a lifetime that is no number", {"--token-lifetime", "2h"}, nullptr},
      {"a score out of range", {"--ise-score", "fixed:101"}, nullptr},
      {"a certificate without its key", {"--cert", "c.pem"}, nullptr},
      {"no data folder", {"--data", "/nonexistent/folder"}, nullptr},
      {"an unknown setting", {}, R"({"ise_key": "hidden-value"})"},
      {"a setting of the wrong type", {}, R"({"ise_api_key": 12345})"},
      {"an empty code list", {}, R"({"sms_codes": []})"},
      {"a file that is not an object", {}, R"(["hidden-value"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    if (c.settings) {
      data.write("settings.json", c.settings);
      // The file cases have no flags of their own, so replacing the arguments loses nothing. The
      // other cases never point at this folder, which is why one can serve the whole loop.
      args = {"--data", data.path()};
    }
    Options o;
    std::string error;
    EXPECT_FALSE(parse(args, o, error));
    EXPECT_FALSE(error.empty());
    // The marker appears as the value of an unknown setting and inside a file that is not an
    // object. A misspelt key name may have a secret beside it, so the error may tell what is wrong
    // but not quote the value.
    EXPECT_EQ(error.find("hidden-value"), std::string::npos) << error;
  }
}

}  // namespace
