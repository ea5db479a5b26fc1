// The resource update against a content store on loopback: nothing to do
// (an empty list, every copy current), a stale copy deleted and fetched
// anew, the progress bar by size and by count, files and lists that keep
// failing (the check ends false with the right message and no popup
// left), entries that would leave the cache refused, an unreadable copy
// replaced, and a second check that starts from scratch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AppEnvironment.h"
#include "platform/gui/UIPackage.h"
#include "server/api/AppConfig.h"
#include "server/api/NetDefine.h"
#include "server/services/MD5Util.h"
#include "server/version/UpdateResMgr.h"
#include "TopLayer.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_UpdateResPopup.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The two log lines tell the endings apart. This one is expected once when nothing had to be
// fetched, kDone once after downloads, even when other entries of the list were refused.
constexpr const char* kNothing = "没有Asset需要更新";
constexpr const char* kDone = "资源更新完成";

// Reads in binary so the bytes compare exactly with what the store served. A file that cannot be
// opened gives an empty string, so a missing download shows up as a failed comparison and not as
// an exception.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// One entry of the list; the hash is that of `content` unless given.
std::string entry(const std::string& url, const std::string& content, int size, bool multiPlatform = true,
                  std::string hash = "") {
  if (hash.empty()) hash = MD5Util::MD5Encrypt(content);
  // The texts go in unescaped, so a backslash in `url` must already be escaped for JSON:
  // "a\\\\b.bin" in the source is two backslashes here and one after parsing. `size` is not taken
  // from `content`, which lets a test claim 0 for a file of 30 bytes.
  return R"({"url":")" + url + R"(","hash":")" + hash + R"(","size":)" + std::to_string(size) +
         R"(,"multiPlatform":)" + (multiPlatform ? "true" : "false") + "}";
}

std::string list(const std::vector<std::string>& entries) {
  std::string text = "[";
  // The comma goes before each entry but the first, so no entries give "[]", the same text as a
  // list with nothing in it.
  for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
  return text + "]";
}

/// "0.4MB/S": one decimal, then the unit.
bool isMeanSpeed(const std::string& text) {
  const std::string unit = "MB/S";
  // The length is tested first because the subtraction inside compare() would wrap around for a
  // text shorter than the unit. Three characters are the least a number can have here, as in
  // "0.4".
  if (text.size() < unit.size() + 3 || text.compare(text.size() - unit.size(), unit.size(), unit) != 0) return false;
  const std::string number = text.substr(0, text.size() - unit.size());
  const auto dot = number.find('.');
  // The dot must be second to last with something before it: in "0.4" it is at 1 and 1 + 2 equals
  // the length 3, while in "12.34" it is at 2 and 2 + 2 misses the length 5.
  if (dot == std::string::npos || dot == 0 || dot + 2 != number.size()) return false;
  return std::all_of(number.begin(), number.end(), [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

// Makes a digest that differs from the right one in letter case alone. The cast to unsigned char
// is needed because std::toupper is undefined for negative char values.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

/// What a check showed: every text of its bar in order, the bar's fill, and its last text when it went.
struct Watched {
  bool result = false;
  int popups = 0;
  // Holds changes only: a text that stays for several frames is entered once. `fills` in contrast
  // gets a value for each sample, so repeats are normal there and only a fall would break its
  // order.
  std::vector<std::string> texts;
  std::vector<float> fills;
  std::string lastText;
  // Read when the popup leaves the stage. It stays empty when there was no popup or when the popup
  // had no speed text at that moment.
  std::string netSpeed;
  bool leftOnScreen = false;
};

// GoogleTest builds a new fixture object for each test, so the cache folder, the temporary folder
// and the store start out empty every time. A test lays down local copies through `data`,
// describes the store with serveList() and serve(), runs check(), then compares the returned
// Watched, the files, the log and the request counts.
class UpdateResTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    engine::AppEnvironment::setPersistentDataPath(data.path());
    engine::AppEnvironment::setTemporaryCachePath(temporary.path());
    // The "/store/" at the end has to match the prefix that serve() and fetches() put before their
    // paths; otherwise the replies would be registered where the updater never asks.
    AppConfig::Configure("", "", server.baseUrl() + "/store/");
  }

  void serveList(const std::string& text, int status = 200) { serve("assetfilelist", text, status); }
  /// Serves a file of the store (a platform file lies below "android2018/").
  void serve(const std::string& path, const std::string& bytes, int status = 200,
             std::chrono::milliseconds delay = 0ms) {
    server.reply("GET", "/store/" + path, status, bytes, {{"Content-Type", "application/octet-stream"}}, delay);
  }
  // The count runs over the whole test and is not reset between the rounds of a loop, so two
  // rounds that each fetch a file once give 2.
  std::size_t fetches(const std::string& path) const { return server.requestCount("/store/" + path); }


  /// Runs one check to its end, watching its popup frame by frame.
  Watched check() {
    Watched w;
    auto result = UpdateResMgr::Instance().Check();
    // A weak reference, because the popup is disposed while the check is still being watched;
    // get() then gives null and the sampling below is skipped.
    core::WeakRef<ViewCom::UI_UpdateResPopup> seen;
    // runUntil() calls this as its condition, so each evaluation takes one sample before it
    // answers whether the check has ended.
    auto watch = [&] {
      auto shown = TopLayer::items<ViewCom::UI_UpdateResPopup>();
      // Comparing with the popup seen last makes each new one count once, however many frames it
      // stays. A second popup in the same check would raise the count to 2.
      if (!shown.empty() && shown.front() != seen.get()) {
        seen = shown.front();
        ++w.popups;
        ViewCom::UI_UpdateResPopup* popup = shown.front();
        // The last values are taken at removal because the bar can reach its end and go between
        // two samples. Without this handler the closing "100.00%" could be missed.
        popup->onRemovedFromStage().add(gui::EventHandler{[&w, popup](gui::EventContext&) {
          w.lastText = popup->Progress->text();
          w.fills.push_back(popup->ProgressLoader->Mask->fillAmount());
          w.netSpeed = popup->NetSpeed->text();
        }});
      }
      if (ViewCom::UI_UpdateResPopup* popup = seen.get()) {
        const std::string& text = popup->Progress->text();
        if (w.texts.empty() || w.texts.back() != text) w.texts.push_back(text);
        w.fills.push_back(popup->ProgressLoader->Mask->fillAmount());
      }
      return result->isDone();
    };
    EXPECT_TRUE(eng().runUntil(watch));
    // One more frame lets the popup's removal finish before `leftOnScreen` is read.
    frames(1);
    w.result = result->value();
    w.leftOnScreen = !TopLayer::items<ViewCom::UI_UpdateResPopup>().empty();
    return w;
  }

  TempFolder data;
  TempFolder temporary;
  LoopbackServer server;
};

// ---------------------------------------------------------------------------
// Nothing to do

TEST_F(UpdateResTest, NothingToUpdateCompletesTrueWithoutAPopup) {
  struct Case {
    const char* what;
    std::string list;
    const char* cachedContent;   // a cached copy of "a/current.bin", or none
  };
  // The second list begins with the three bytes of a UTF-8 byte-order mark, which must be skipped
  // before parsing. Only the third case writes a cached copy, and it comes last, so the first two
  // run with an empty cache.
  const Case cases[] = {
      {"an empty list", "[]", nullptr},
      {"a list after a byte-order mark", "\xEF\xBB\xBF[]", nullptr},
      {"every copy current", list({entry("a/current.bin", "same", 4)}), "same"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.cachedContent) data.write("a/current.bin", c.cachedContent);
    serveList(c.list);
    // The log gathers lines over the whole test, so without clearing it the second case would
    // count the first one's line as well.
    log.clear();
    Watched w = check();
    EXPECT_TRUE(w.result);
    EXPECT_EQ(w.popups, 0);
    EXPECT_EQ(log.count(kNothing), 1u);
    EXPECT_FALSE(log.contains(kDone));
    EXPECT_EQ(fetches("android2018/a/current.bin"), 0u);
    if (c.cachedContent) {
      EXPECT_EQ(readFile(data / "a/current.bin"), c.cachedContent);
    }
  }
}

// ---------------------------------------------------------------------------
// Downloads

TEST_F(UpdateResTest, AStaleCopyIsDeletedAndFetchedFromTheStore) {
  data.write("a/b.bin", "old bytes");
  // The last argument turns multiPlatform off for root.txt, so it is expected directly below the
  // store's root, while a/b.bin is asked for below "android2018/".
  serveList(list({entry("a/b.bin", "new bytes", 9), entry("root.txt", "root", 4, false)}));
  serve("android2018/a/b.bin", "new bytes");
  serve("root.txt", "root");
  Watched w = check();
  EXPECT_TRUE(w.result);
  // A copy still there would have been read locally instead of fetched.
  EXPECT_EQ(fetches("android2018/a/b.bin"), 1u);
  EXPECT_EQ(fetches("root.txt"), 1u);
  EXPECT_EQ(readFile(data / "a/b.bin"), "new bytes");
  EXPECT_EQ(readFile(data / "root.txt"), "root");
  EXPECT_EQ(w.popups, 1);
  EXPECT_FALSE(w.leftOnScreen);
  EXPECT_EQ(log.count(kDone), 1u);
  EXPECT_TRUE(TopLayer::toasts().empty());
}

TEST_F(UpdateResTest, TheBarRisesBySizeOrByCountAndNeverMovesBack) {
  struct Case {
    const char* what;
    int firstSize, secondSize;
    const char* afterFirst;
  };
  // With sizes the first file is worth 30 of 100, which gives 30.00%. With both sizes 0 there is
  // no total to divide by, so files are counted and one of two gives 50.00%.
  const Case cases[] = {
      {"sizes 30 and 70", 30, 70, "30.00%"},
      {"no sizes: files count", 0, 0, "50.00%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left current copies here. If they stayed, their hashes would match and the
    // next case would download nothing and show no bar.
    fs::remove_all(data / "p");
    const std::string first(30, 'a'), second(70, 'b');
    serveList(list({entry("p/first.bin", first, c.firstSize), entry("p/second.bin", second, c.secondSize)}));
    serve("android2018/p/first.bin", first);
    // The second file waits, so the bar can be seen between the two.
    serve("android2018/p/second.bin", second, 200, 300ms);
    Watched w = check();
    EXPECT_TRUE(w.result);
    EXPECT_EQ(w.popups, 1);
    EXPECT_NE(std::find(w.texts.begin(), w.texts.end(), c.afterFirst), w.texts.end()) << ::testing::PrintToString(w.texts);
    EXPECT_EQ(w.lastText, "100.00%");
    // The samples are in the order of time, with the value at removal among them, so a sorted list
    // means the bar never went back. Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(w.fills.begin(), w.fills.end()));
    EXPECT_FLOAT_EQ(w.fills.back(), 1.0f);
    // A short download can end before a speed is written, so the form of the text is checked only
    // if there is one.
    if (!w.netSpeed.empty()) {
      EXPECT_TRUE(isMeanSpeed(w.netSpeed)) << w.netSpeed;
    }
    EXPECT_FALSE(w.leftOnScreen);
  }
}

TEST_F(UpdateResTest, EachCheckHasItsOwnPopupAndStartsFromZero) {
  const std::string first(30, 'a'), second(70, 'b');
  serveList(list({entry("p/first.bin", first, 30), entry("p/second.bin", second, 70)}));
  serve("android2018/p/first.bin", first);
  serve("android2018/p/second.bin", second, 200, 300ms);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fs::remove_all(data / "p");
    Watched w = check();
    EXPECT_TRUE(w.result);
    EXPECT_EQ(w.popups, 1);
    // Sums carried over would halve the share of the first file.
    EXPECT_NE(std::find(w.texts.begin(), w.texts.end(), "30.00%"), w.texts.end()) << ::testing::PrintToString(w.texts);
    EXPECT_EQ(w.lastText, "100.00%");
  }
  EXPECT_EQ(fetches("android2018/p/first.bin"), 2u);
}

TEST_F(UpdateResTest, ACheckAskedWhileOneRunsAnswersThatOne) {
  serveList(list({entry("one.bin", "1", 1)}));
  serve("android2018/one.bin", "1", 200, 200ms);
  auto first = UpdateResMgr::Instance().Check();
  auto second = UpdateResMgr::Instance().Check();
  // Both calls must hand out the same result object, not two that merely end alike. The single
  // list request checked below shows that no second run was started.
  EXPECT_EQ(first, second);
  ASSERT_TRUE(eng().runUntil([&] { return first->isDone(); }));
  EXPECT_TRUE(first->value());
  EXPECT_EQ(fetches("assetfilelist"), 1u);
}

TEST_F(UpdateResTest, AnUnreadableCopyCountsAsAMismatch) {
  // A folder where the file belongs cannot be read as the file.
  fs::create_directories(data / "c/unreadable.bin");
  serveList(list({entry("c/unreadable.bin", "fresh", 5)}));
  serve("android2018/c/unreadable.bin", "fresh");
  Watched w = check();
  EXPECT_TRUE(w.result);
  // For this to hold the folder had to be removed first, since a file cannot be written under a
  // name that a folder occupies.
  EXPECT_EQ(readFile(data / "c/unreadable.bin"), "fresh");
  EXPECT_TRUE(log.containsPart("GetMD5HashFromFile() fail,error:"));
}

// ---------------------------------------------------------------------------
// Failures end the check

TEST_F(UpdateResTest, FailuresAreRetriedThenEndTheCheckWithTheirMessage) {
  struct Case {
    const char* what;
    int listStatus;
    std::string list;
    int fileStatus;
    std::string served;           // what the store hands out for "f/bad.bin"
    const char* message;
    std::size_t listFetches, fileFetches;
  };
  const std::string good = "good";
  // The first try comes on top of the retries, so MaxRetryCount failures in a row are not yet the
  // end.
  const int tries = 1 + UpdateResMgr::MaxRetryCount;
  const auto n = static_cast<std::size_t>(tries);
  // The two counts show which step is retried. A failing file is fetched n times under a list
  // fetched once; a failing list is fetched n times and no file is asked for. A 404 ends on the
  // network message, while content that arrives but cannot be used ends on the asset message. The
  // upper-case row serves the right bytes and still fails, so hashes are compared with their
  // letter case.
  const Case cases[] = {
      {"the file is missing", 200, list({entry("f/bad.bin", good, 4)}), 404, "", NetDefine::NET_ERROR_MSG, 1, n},
      {"the file differs", 200, list({entry("f/bad.bin", good, 4)}), 200, "evil", NetDefine::ASSET_ERROR_MSG, 1, n},
      {"an upper-case hash", 200, list({entry("f/bad.bin", good, 4, true, upper(MD5Util::MD5Encrypt(good)))}), 200,
       good, NetDefine::ASSET_ERROR_MSG, 1, n},
      {"the list is missing", 404, "", 200, good, NetDefine::NET_ERROR_MSG, n, 0},
      {"the list is not JSON", 200, "not a list", 200, good, NetDefine::ASSET_ERROR_MSG, n, 0},
      {"the list is not an array", 200, R"({"assets":[]})", 200, good, NetDefine::ASSET_ERROR_MSG, n, 0},
      {"an entry of the wrong shape", 200, R"([{"url":"f/bad.bin","size":"big"}])", 200, good,
       NetDefine::ASSET_ERROR_MSG, n, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own server, so its request counts start at zero; counts on the fixture's
    // server would add up over the rows.
    LoopbackServer store;
    AppConfig::Configure("", "", store.baseUrl() + "/store/");
    store.reply("GET", "/store/assetfilelist", c.listStatus, c.list);
    store.reply("GET", "/store/android2018/f/bad.bin", c.fileStatus, c.served,
                {{"Content-Type", "application/octet-stream"}});
    log.clear();
    auto result = UpdateResMgr::Instance().Check();
    ASSERT_TRUE(eng().runUntil([&] { return result->isDone(); }));
    frames(1);
    EXPECT_FALSE(result->value());
    EXPECT_TRUE(TopLayer::items<ViewCom::UI_UpdateResPopup>().empty()) << "the popup is hidden";
    EXPECT_EQ(TopLayer::toasts(), std::vector<std::string>{c.message});
    EXPECT_EQ(store.requestCount("/store/assetfilelist"), c.listFetches);
    EXPECT_EQ(store.requestCount("/store/android2018/f/bad.bin"), c.fileFetches);
    EXPECT_EQ(log.count("f/bad.bin更新失败"), c.fileFetches);
    EXPECT_FALSE(fs::exists(data / "f/bad.bin")) << "a failed file stays deleted";
    EXPECT_FALSE(log.contains(kDone));
    // A toast still on screen would be listed beside the next case's own and break the exact
    // comparison of toasts.
    frames(40);   // the toast's second is over
  }
}

TEST_F(UpdateResTest, AStoreThatNeverAnswersEndsOnTheNetworkErrorByTheLowSpeedLimit) {
  // At the default window (10 s) the four tries end within a minute; one second keeps the test short.
  ::setenv("GAME_NET_LOW_SPEED_SECONDS", "1", 1);
  // The answer is held back for 60 s, longer than the 30 s the run below is given, so only the
  // low-speed limit can end the tries in time.
  server.reply("GET", "/store/assetfilelist", 200, "[]", {}, 60000ms);
  const auto start = std::chrono::steady_clock::now();
  auto result = UpdateResMgr::Instance().Check();
  // The outcome is kept and asserted after the variable is unset. An ASSERT here would leave the
  // function at once and the short window would stay in force for later tests.
  const bool ended = eng().runUntil([&] { return result->isDone(); }, 1000000, 30s);
  ::unsetenv("GAME_NET_LOW_SPEED_SECONDS");
  ASSERT_TRUE(ended);
  frames(1);
  EXPECT_FALSE(result->value());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_EQ(TopLayer::toasts(), std::vector<std::string>{NetDefine::NET_ERROR_MSG});
  EXPECT_EQ(fetches("assetfilelist"), static_cast<std::size_t>(1 + UpdateResMgr::MaxRetryCount));
  const auto lines = log.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.text.find("too slow") != std::string::npos;
  })) << "each stalled try is logged with its reason";
}

TEST_F(UpdateResTest, EntriesLeavingTheCacheAreRefusedAndTheRestIsFetched) {
  TempFolder outside;
  const std::string victim = outside.write("victim.bin", "keep me");
  // The entries climb out of the cache with "../" and this name, which reaches the victim when
  // both temporary folders have the same parent.
  const std::string name = fs::path(outside.path()).filename().string();
  // Four ways out of the cache: a parent step at the start, an absolute path, a backslash, and a
  // parent step behind a harmless first folder. The fifth entry is good and must still be fetched.
  serveList(list({entry("../" + name + "/victim.bin", "other", 5), entry(victim, "other", 5),
                  entry("a\\\\b.bin", "other", 5), entry("ok/../../" + name + "/victim.bin", "other", 5),
                  entry("ok.bin", "fine", 4)}));
  serve("android2018/ok.bin", "fine");
  Watched w = check();

  EXPECT_FALSE(w.result) << "the list could not be applied whole";
  // The entries carry the hash of "other", so the victim would count as a stale copy and be
  // deleted if one of them were accepted.
  EXPECT_EQ(readFile(victim), "keep me");
  EXPECT_EQ(readFile(data / "ok.bin"), "fine");
  EXPECT_EQ(log.count(kDone), 1u);
  std::size_t refused = 0;
  for (const auto& line : log.lines())
    if (line.text.find("[UpdateResMgr] refused entry") == 0) ++refused;
  EXPECT_EQ(refused, 4u);
  EXPECT_EQ(TopLayer::toasts(), std::vector<std::string>{NetDefine::ASSET_ERROR_MSG});
  // A refused entry must not reach the network either, so the list and ok.bin are the only paths
  // the store may have seen.
  for (const auto& request : server.requests())
    EXPECT_TRUE(request.path == "/store/assetfilelist" || request.path == "/store/android2018/ok.bin") << request.path;
}

}  // namespace
