// The token manager: the stored tokens and their expiry test, the answers
// to a refused token (refresh and resend, or the other-device logout), a
// refresh that fails, and loading the user record. Requests go to a
// loopback server; the calendar clock is pinned.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/BaseWindow.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SqliteSettingsStore.h"
#include "platform/engine/WallClock.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "platform/net/HttpClient.h"
#include "server/account/LoginUI.h"
#include "server/api/AppConfig.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/RefreshTokenRequest.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/SceneMgr.h"

namespace Vesk::API {
// Failed comparisons show the record as JSON.
void PrintTo(const UserDataVo& record, std::ostream* out) { *out << JsonDataExtension::JsonTransferString(record); }
}  // namespace Vesk::API

namespace {

using namespace std::chrono_literals;
using Vesk::API::GetUserInfoRequest;
using Vesk::API::GetUserInfoResponse;
using Vesk::API::UserDataVo;

// The two endpoints the token manager's requests reach on the loopback server. A count on either
// path tells whether a request was sent, retried or resent, which is how the tests see a refresh
// that should not happen.
constexpr const char* kUserPath = "/api/v1/user/info";
constexpr const char* kRefreshPath = "/api/v1/refresh_token/auth";
// The second at which the calendar clock is pinned by prepare(). Expiries in the tests are offsets
// from it, so kNow - 1 has run out and kNow + 3600 has an hour left.
constexpr std::int64_t kNow = 1710057600;          // 2024-03-10 08:00:00 UTC
// The smallest signed 32-bit value, which is what ClearToken leaves in both expiries. It differs
// from 0, the expiry read when nothing has been stored, so the tests can tell a cleared store from
// an untouched one.
constexpr std::int64_t kCleared = -2147483648LL;
constexpr std::int64_t kYear2100 = 4102444800LL;   // past the 32-bit range
constexpr const char* kOtherDevice = "该账户已在其它设备登录.";

// Every token text of these tests carries this mark; no log line may.
constexpr const char* kMark = "SECRET";
// Old and new tokens differ so that a header or a stored value shows which of the two was used. A
// new token text added here must contain kMark, or TearDown cannot find it in the log.
const std::string kOldAccess = "old-access-SECRET";
const std::string kOldRefresh = "old-refresh-SECRET";
const std::string kNewAccess = "new-access-SECRET";
const std::string kNewRefresh = "new-refresh-SECRET";

engine::UtcTime at(std::int64_t stamp) { return engine::UtcTime(std::chrono::seconds(stamp)); }

// Builds the reply to a refresh. The code is the one inside the JSON body and is independent of
// the HTTP status. The new tokens are present even with a failing code such as 20001, so a manager
// that stored them before checking the code would fail expectCleared(). In the body
// refresh_expire_at comes before expire_at, the reverse of the parameters.
std::string tokenReply(int code, std::int64_t expireAt, std::int64_t refreshExpireAt) {
  return "{\"code\":" + std::to_string(code) + ",\"msg\":\"m\",\"data\":{\"refresh_token\":\"" + kNewRefresh +
         "\",\"access_token\":\"" + kNewAccess + "\",\"refresh_expire_at\":" + std::to_string(refreshExpireAt) +
         ",\"expire_at\":" + std::to_string(expireAt) + "}}";
}

// The data text is pasted in unquoted, so it has to be valid JSON by itself, such as kFullUser or
// {}.
std::string userReply(const std::string& data, int code = 200) {
  return "{\"code\":" + std::to_string(code) + ",\"msg\":\"ok\",\"data\":" + data + "}";
}

// Every field different from its neighbours and from its default.
const char* kFullUser =
    R"({"id":7,"sex":2,"username":"小明","head_md5":"g3","phone":"13800138000","region_id":110100,)"
    R"("region_city":"海淀","region_province":"北京","school":"实验小学","grade":2,"wx_open_id":"wx-1",)"
    R"("wx_head_url":"http://wx/h.png","wx_nickname":"明明","star":12,"gold":30,"diamond":4,)"
    R"("course_list":[[10,1],[11,6]]})";

// The record that kFullUser must decode to, field for field. A field added to the user record
// belongs in both, with a value that is neither its default nor that of a neighbour, or a swapped
// or skipped key would go unnoticed.
UserDataVo fullUser() {
  UserDataVo u;
  u.id = 7;
  u.sex = 2;
  u.username = "小明";
  u.head_md5 = "g3";
  u.phone = "13800138000";
  u.region_id = 110100;
  u.region_city = "海淀";
  u.region_province = "北京";
  u.school = "实验小学";
  u.grade = 2;
  u.wx_open_id = "wx-1";
  u.wx_head_url = "http://wx/h.png";
  u.wx_nickname = "明明";
  u.star = 12;
  u.gold = 30;
  u.diamond = 4;
  u.course_list = {{10, 1}, {11, 6}};
  return u;
}

/// Some screen that was open when the login ended.
class HomeWindow : public BaseWindow {
 public:
  // The runtime takes ownership of the component through the unique_ptr; the window is handed only
  // its address.
  HomeWindow() { contentPane(&gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>())); }
  // The window is put on the ui layer before the base class opens it.
  void open() override {
    UIManager::Instance().add(this, EUIDepth::ui);
    BaseWindow::open();
  }
};

// What the handlers of a request have seen. These are counts and not flags, so that a reply
// delivered twice shows as 2, and a sum of 0 proves that neither handler ran.
struct Outcome {
  int successes = 0;
  int failures = 0;
  GetUserInfoResponse reply;
};

// Runs each test on a started engine with a pinned clock and a loopback server, and ends it with a
// search of the log for token texts.
class TokenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    prepare();
  }
  // The log is searched before the base class takes the engine down. EXPECT is used because a
  // fatal ASSERT would return from here and skip that teardown.
  void TearDown() override {
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kMark), std::string::npos) << line.text;
    EngineTest::TearDown();
  }

  // Everything a run needs on top of a bare engine. It is separate from SetUp because restart()
  // has to do it again after the statics are remade. It must not touch tokens(): the stored values
  // are read at the first use, and some tests install their own settings store before that.
  void prepare() {
    AppConfig::Configure(server.baseUrl(), "", "");
    engine::WallClock::pinNow(at(kNow));
    // A fixed offset makes the logged dates independent of the machine's zone. Second 0, for
    // instance, is printed as 1970/01/01 08:00:00.
    engine::WallClock::pinUtcOffset(8h);
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
  }

  /// A new run: a fresh engine, so every static (the token manager too) is made again.
  void restart() {
    // The base class versions are called by name, so the log search in TearDown does not run here.
    // The loopback server is a member of the fixture and lives on, with its recorded requests and
    // prepared replies, so counts taken across a restart have to be compared as differences.
    EngineTest::TearDown();
    EngineTest::SetUp();
    prepare();
  }

  // These accessors look the singleton up at each call. A reference kept across restart() would
  // point into the previous run.
  TokenMgr& tokens() { return TokenMgr::Instance(); }
  ModulesManager& modules() { return ModulesManager::instence(); }
  std::vector<SceneMgr::Switch>& switches() { return SceneMgr::Instance().switches; }

  // SetToken changes only the values in memory and PersisitenceToken writes them to the settings.
  // Both are done so that a test can check that a logout clears both places, or that an outage
  // leaves both alone.
  void signIn(std::int64_t expireAt, std::int64_t refreshExpireAt, const std::string& refresh = kOldRefresh) {
    tokens().SetToken(kOldAccess, expireAt, refresh, refreshExpireAt);
    tokens().PersisitenceToken();
  }

  /// A screen open and the loading panel up, as while a reply is awaited.
  void busyScreen() {
    // The window and the panel give expectBackAtLoginInPlace() something to find gone. Without
    // them its checks on HomeWindow and the loading panel would pass even if the logout did
    // nothing.
    modules().open<HomeWindow>();
    LoadingManager::Instance().show(Eloading::NeverEndLoading);
    ASSERT_NE(LoadingManager::Instance().loadingCom(), nullptr);
  }

  // Checks the cleared state in memory and in the settings. The "unset" default separates a key
  // written as an empty string from a key that is absent, so deleting the keys would not pass.
  void expectCleared() {
    EXPECT_EQ(tokens().access_token, "");
    EXPECT_EQ(tokens().refresh_token, "");
    EXPECT_EQ(tokens().expire_at, kCleared);
    EXPECT_EQ(tokens().refresh_expire_at, kCleared);
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN, "unset"), "");
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN, "unset"), "");
    EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::EXPIRE_AT), kCleared);
    EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::REFRESH_EXPIRE_AT), kCleared);
  }

  /// The login module over everything else, the loading panel gone, the scene kept.
  void expectBackAtLoginInPlace() {
    // Asks for the module itself and not merely whether it is open, so a window that was closed
    // but kept would fail. The empty switch list sets this way out apart from the other-device
    // logout, which changes the scene.
    EXPECT_EQ(modules().getModule<HomeWindow>(), nullptr);
    EXPECT_TRUE(modules().isOpen<LoginUI>());
    EXPECT_EQ(LoadingManager::Instance().loadingCom(), nullptr);
    EXPECT_TRUE(switches().empty());
  }

  /// A user-info request with its handlers subscribed before it is sent.
  std::shared_ptr<GetUserInfoRequest> userRequest(Outcome& out) {
    // The handlers hold a reference to the Outcome, so it must outlive the request and any late
    // reply. Callers may drop the returned pointer straight after Connect(), as
    // userRequest(out)->Connect() does; the request then has to stay alive by itself until it is
    // answered.
    auto request = std::make_shared<GetUserInfoRequest>();
    request->OnConnectSuccessed.add(core::Handler<const GetUserInfoResponse&>([&out](const GetUserInfoResponse& r) {
      ++out.successes;
      out.reply = r;
    }));
    request->OnConnectFailed.add(core::Handler<int, const std::string&>([&out](int, const std::string&) {
      ++out.failures;
    }));
    return request;
  }

  // Keeps the server's order, so for one path index 0 is the first attempt and the later entries
  // are its retries or its resend.
  std::vector<LoopbackServer::Request> requestsTo(const std::string& path) {
    std::vector<LoopbackServer::Request> out;
    for (auto& r : server.requests())
      if (r.path == path) out.push_back(r);
    return out;
  }

  // Constructed with the fixture, before SetUp runs, so its address is ready when prepare()
  // configures the application.
  LoopbackServer server;
};

// ---------------------------------------------------------------------------
// The store

TEST_F(TokenTest, ATokenIsValidUpToTheSecondBeforeItsExpiry) {
  // The rule under test is that the current second, fraction dropped, must be less than the
  // expiry. At kNow + 999 ms the second is still kNow, so an expiry of kNow + 1 is valid; rounding
  // to the nearest second would give kNow + 1 and refuse it. The rows near 2100 fail if either
  // side is cut to 32 bits.
  struct Case {
    const char* what;
    std::string token;
    engine::UtcTime now;
    std::int64_t expiry;
    bool valid;
  } cases[] = {
      {"a second before", "t-SECRET", at(kNow), kNow + 1, true},
      {"in the expiry second", "t-SECRET", at(kNow), kNow, false},
      {"late in the second before", "t-SECRET", at(kNow) + 999ms, kNow + 1, true},
      {"late in the expiry second", "t-SECRET", at(kNow) + 999ms, kNow, false},
      {"after", "t-SECRET", at(kNow), kNow - 1, false},
      {"no token", "", at(kNow), kNow + 100, false},
      {"cleared", "t-SECRET", at(kNow), kCleared, false},
      {"never written", "t-SECRET", at(kNow), 0, false},
      {"a 64-bit expiry", "t-SECRET", at(kNow), kYear2100, true},
      {"a 64-bit now", "t-SECRET", at(kYear2100), kYear2100 - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::WallClock::pinNow(c.now);
    // Both tokens get the same text and expiry, so one expected value serves both checks.
    tokens().SetToken(c.token, c.expiry, c.token, c.expiry);
    EXPECT_EQ(tokens().IsTokenValid(), c.valid);
    EXPECT_EQ(tokens().IsRefreshTokenValid(), c.valid);
    // Each token is judged by its own expiry.
    tokens().SetToken(c.token, c.expiry, c.token, kNow - 1);
    // Now only the refresh expiry has passed. A check that read the wrong field would give the
    // same answer twice and fail in the rows where the access token is valid.
    EXPECT_EQ(tokens().IsTokenValid(), c.valid);
    EXPECT_FALSE(tokens().IsRefreshTokenValid());
  }
}

TEST_F(TokenTest, ValidityFollowsTheUnixSecondInTheHourThatRepeats) {
  // The zone leaves daylight saving at kNow: 09:00 local becomes 08:00 again.
  engine::WallClock::pinZone([](engine::UtcTime t) { return t < at(kNow) ? std::chrono::seconds(1h) : 0s; });
  // It is 07:50 UTC, shown locally as 08:50, a time that comes round again an hour later. The
  // access token runs out at 07:55 UTC. Turning the local time back into a second with the later
  // offset would give 08:50 UTC and wrongly call the token expired.
  engine::WallClock::pinNow(at(kNow) - 10min);
  // The refresh expiry equals the current second exactly (kNow - 600), which already counts as
  // expired.
  tokens().SetToken("a-SECRET", kNow - 5 * 60, "r-SECRET", kNow - 10 * 60);
  EXPECT_TRUE(tokens().IsTokenValid()) << "five minutes left";
  EXPECT_FALSE(tokens().IsRefreshTokenValid()) << "expires in the current second";
}

TEST_F(TokenTest, NothingStoredIsNoTokenAndNoLogin) {
  EXPECT_EQ(tokens().access_token, "");
  EXPECT_EQ(tokens().refresh_token, "");
  EXPECT_EQ(tokens().expire_at, 0);
  EXPECT_EQ(tokens().refresh_expire_at, 0);
  EXPECT_FALSE(tokens().IsTokenValid());
  EXPECT_FALSE(tokens().IsRefreshTokenValid());
  EXPECT_FALSE(tokens().IsLogin());
  // The count compares whole lines: the refresh line below contains this text too, so a search for
  // parts would find two.
  EXPECT_EQ(log.count("expire_at: 0, 1970/01/01 08:00:00:0000"), 1u);
  EXPECT_EQ(log.count("refresh_expire_at: 0, 1970/01/01 08:00:00:0000"), 1u);
}

TEST_F(TokenTest, StoredTokensAndTheir64BitExpiriesComeBackInTheNextRun) {
  TempFolder folder;
  const std::string file = folder / "settings.db";
  // Puts a file-backed store in place of the current one. It has to run before the first tokens()
  // call of a run, because the manager loads its values when it is first used; installed later,
  // the file would not be read.
  auto useFile = [&] {
    std::string error;
    auto store = engine::SqliteSettingsStore::open(file, error);
    ASSERT_NE(store, nullptr) << error;
    engine::Settings::install(std::move(store));
  };
  useFile();
  // The two expiries differ, and one is past the 32-bit range, so a swap or a narrowing on the way
  // through the file shows up in the next run.
  tokens().SetToken(kOldAccess, kNow + 7200, kOldRefresh, kYear2100);
  EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), "") << "SetToken keeps them in memory";
  tokens().PersisitenceToken();

  restart();
  useFile();
  // Cleared before the first tokens() call of this run, so that the two lines logged while loading
  // are the only ones compared below.
  log.clear();
  EXPECT_EQ(tokens().access_token, kOldAccess);
  EXPECT_EQ(tokens().expire_at, kNow + 7200);
  EXPECT_EQ(tokens().refresh_token, kOldRefresh);
  EXPECT_EQ(tokens().refresh_expire_at, kYear2100);
  EXPECT_TRUE(tokens().IsTokenValid());
  EXPECT_TRUE(tokens().IsRefreshTokenValid());
  EXPECT_EQ(log.texts(core::LogLevel::Info),
            (std::vector<std::string>{"expire_at: 1710064800, 2024/03/10 18:00:00:0000",
                                      "refresh_expire_at: 4102444800, 2100/01/01 08:00:00:0000"}));

  // No PersisitenceToken follows: ClearToken has to write the cleared values itself, and the next
  // restart proves that they reached the file.
  tokens().ClearToken();
  expectCleared();
  restart();
  useFile();
  expectCleared();
  EXPECT_FALSE(tokens().IsTokenValid());
  EXPECT_FALSE(tokens().IsRefreshTokenValid());
  // The cleared expiry is a real, if distant, date: 1901/12/13 20:45:52 UTC, shown eight hours
  // later. A date conversion that cannot go below 1970 would fail here.
  EXPECT_EQ(log.count("expire_at: -2147483648, 1901/12/14 04:45:52:0000"), 1u);
  EXPECT_EQ(log.count("refresh_expire_at: -2147483648, 1901/12/14 04:45:52:0000"), 1u);
}

// ---------------------------------------------------------------------------
// A refused token

TEST_F(TokenTest, AnExpiredTokenIsRefreshedAndTheRequestResentWithTheNewOne) {
  // An access token that has run out together with a live refresh token is the one combination
  // that leads to a refresh. With a valid access token the same 401 would mean another device.
  signIn(kNow - 1, kNow + 3600);
  // A lost reply first, so that the request has already been retried once.
  server.replySequence("GET", kUserPath,
                       {LoopbackServer::Reply(408), LoopbackServer::Reply(401),
                        LoopbackServer::Reply(200, userReply(kFullUser))});
  // The refresh expiry is one second later than the access expiry, so that the two cannot be
  // exchanged unnoticed.
  server.reply("POST", kRefreshPath, 200, tokenReply(200, kYear2100, kYear2100 + 1));

  Outcome out;
  auto request = userRequest(out);
  request->Connect();
  ASSERT_TRUE(eng().runUntil([&] { return out.successes + out.failures > 0; }, 100000, 20s));
  // The extra frames after the condition is met give a second delivery or an unwanted resend the
  // time to appear in the counts.
  frames(100);

  EXPECT_EQ(out.successes, 1) << "the handler subscribed before the refusal";
  EXPECT_EQ(out.failures, 0);
  EXPECT_EQ(out.reply.data, fullUser());
  EXPECT_EQ(request->reconnectCount, 1) << "the resend is no retry and starts no new count";

  // Entry 0 was answered with 408, entry 1 is its retry, refused with 401, and entry 2 is the
  // resend after the refresh. The header must be built anew for the resend, or entry 2 would still
  // carry the old token.
  const auto infos = requestsTo(kUserPath);
  ASSERT_EQ(infos.size(), 3u);
  EXPECT_EQ(infos[1].header("Authorization").value_or(""), "Bearer " + kOldAccess);
  EXPECT_EQ(infos[2].header("Authorization").value_or(""), "Bearer " + kNewAccess);
  EXPECT_FALSE(infos[2].hasContentLength) << "no body";
  const auto refreshes = requestsTo(kRefreshPath);
  ASSERT_EQ(refreshes.size(), 1u);
  EXPECT_EQ(refreshes[0].method, "POST");
  // The refresh goes out with the expired access token in its header, while the refresh token
  // travels in the body.
  EXPECT_EQ(refreshes[0].header("Authorization").value_or(""), "Bearer " + kOldAccess);
  EXPECT_EQ(refreshes[0].body, R"({"refresh_token":")" + kOldRefresh + R"(","card":0})");

  EXPECT_EQ(tokens().access_token, kNewAccess);
  EXPECT_EQ(tokens().expire_at, kYear2100);
  EXPECT_EQ(tokens().refresh_token, kNewRefresh);
  EXPECT_EQ(tokens().refresh_expire_at, kYear2100 + 1);
  EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), kNewAccess);
  EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::EXPIRE_AT), kYear2100);
  EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN), kNewRefresh);
  EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::REFRESH_EXPIRE_AT), kYear2100 + 1);
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(TokenTest, AValidTokenRefusedMeansAnotherDeviceAndEndsTheLoginAfterTheAlert) {
  // Starts in landscape so that the turn to portrait after the alert is a visible change. With a
  // portrait start the orientation checks below would prove nothing.
  eng().screen().requestOrientation(engine::ScreenOrientation::LandscapeLeft);
  frames(5);
  ASSERT_GT(eng().screen().width(), eng().screen().height());
  // The access token still has an hour by the local clock, so a 401 cannot be explained by its
  // age. That is what selects the other-device logout in place of a refresh.
  signIn(kNow + 3600, kNow + 7200);
  busyScreen();
  server.reply("GET", kUserPath, 401, "");
  std::vector<std::size_t> pauses;   // argument counts
  // Records the argument count of each pause event. The expected list holding a single 0 therefore
  // states two things: the event is raised once, and without arguments.
  EventMgr::Instance().AddEventListener(EventDefine::MISSION_PAUSE, EventMgr::Listener([&](const ObjectArray& args) {
                                          pauses.push_back(args.size());
                                        }),
                                        EventSource::Course);

  Outcome out;
  userRequest(out)->Connect();
  // The loading panel already counts as one child, so more than one means the alert has joined it.
  // After the further frames the panel has left and the alert is the only child, which the checks
  // below rely on.
  ASSERT_TRUE(eng().runUntil([&] { return UIManager::Instance().top->numChildren() > 1; }));
  frames(60);

  EXPECT_EQ(out.successes + out.failures, 0) << "the refused request raises nothing";
  EXPECT_EQ(server.requestCount(kRefreshPath), 0u) << "no refresh";
  expectCleared();
  EXPECT_EQ(pauses, std::vector<std::size_t>{0});
  EXPECT_EQ(LoadingManager::Instance().loadingCom(), nullptr);
  gui::UIComponent& top = *UIManager::Instance().top;
  ASSERT_EQ(top.numChildren(), 1);
  auto* shown = dynamic_cast<ViewCom::UI_Alert*>(top.getChildAt(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Content->text(), kOtherDevice);
  EXPECT_TRUE(modules().isOpen<HomeWindow>()) << "nothing closes before the alert does";
  EXPECT_FALSE(modules().isOpen<LoginUI>());

  // The tap starts a sequence: the screen turns, then the modules close and the login scene is
  // requested. The two checks right after the tap hold the order, since closing first would show
  // the login screen in landscape.
  gui::UIRoot::inst().tapObject(*shown->Done);
  EXPECT_TRUE(modules().isOpen<HomeWindow>()) << "the screen turns first";
  EXPECT_TRUE(switches().empty());
  ASSERT_TRUE(eng().runUntil([&] { return !switches().empty(); }, 30));
  EXPECT_LT(eng().screen().width(), eng().screen().height());
  EXPECT_EQ(eng().screen().orientation(), engine::ScreenOrientation::Portrait);
  EXPECT_EQ(modules().getModule<HomeWindow>(), nullptr);
  EXPECT_TRUE(modules().isOpen<LoginUI>());
  EXPECT_EQ(switches(), (std::vector<SceneMgr::Switch>{{SceneName::Login, LoadingPanelShowMode::None}}));
  // Watches for a second scene switch or a late resend once the logout has finished.
  frames(60);
  EXPECT_EQ(switches().size(), 1u);
  EXPECT_EQ(out.successes + out.failures, 0);
  EXPECT_EQ(server.requestCount(kUserPath), 1u) << "never resent";
}

TEST_F(TokenTest, ARefusedRefreshEndsTheLoginOnce) {
  signIn(kNow - 1, kNow + 3600);
  busyScreen();
  server.reply("GET", kUserPath, 401, "");
  // The refresh itself is answered with 401. It must not be treated like any other refused
  // request, which would start a refresh for the refresh; the single request counted below rules
  // that out.
  server.reply("POST", kRefreshPath, 401, "");

  Outcome out;
  userRequest(out)->Connect();
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[RefreshTokenFailed]"); }));
  frames(300);

  EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{"[RefreshTokenFailed] msg:Unauthorized"});
  EXPECT_EQ(server.requestCount(kRefreshPath), 1u);
  EXPECT_EQ(server.requestCount(kUserPath), 1u);
  EXPECT_EQ(out.successes + out.failures, 0);
  expectCleared();
  expectBackAtLoginInPlace();
}

TEST_F(TokenTest, EachFailedRefreshEndsTheLoginWithoutTheCallback) {
  // The first two rows fail before anything is sent: an expiry of kNow is already over, and an
  // empty token is no token. Their server reply would succeed, so sending by mistake would show as
  // a login that survives. The other rows fail on the reply, by its code (20002, 20001 or one
  // without a name, logged as a number) or by the HTTP status.
  struct Case {
    const char* what;
    std::string refresh;
    std::int64_t refreshExpireAt;
    int status;
    std::string body;
    std::string logged;
  } cases[] = {
      {"refresh token expired", kOldRefresh, kNow, 200, tokenReply(200, kYear2100, kYear2100),
       "[RefreshTokenFailed] msg:Refresh Token is InValid"},
      {"no refresh token", "", kNow + 3600, 200, tokenReply(200, kYear2100, kYear2100),
       "[RefreshTokenFailed] msg:Refresh Token is InValid"},
      {"reply code TokenExpiration", kOldRefresh, kNow + 3600, 200, tokenReply(20002, 0, 0),
       "[RefreshTokenFailed] msg:RefreshToken response error TokenExpiration"},
      {"reply code TokenAuthFail", kOldRefresh, kNow + 3600, 200, tokenReply(20001, 0, 0),
       "[RefreshTokenFailed] msg:RefreshToken response error TokenAuthFail"},
      {"a reply code without a name", kOldRefresh, kNow + 3600, 200, R"({"code":500,"msg":"x"})",
       "[RefreshTokenFailed] msg:RefreshToken response error 500"},
      {"an HTTP error", kOldRefresh, kNow + 3600, 500, "", "[RefreshTokenFailed] msg:Internal Server Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one engine, so the login module, the scene switches and the log lines of the
    // previous case have to go first.
    modules().closeAll();
    switches().clear();
    log.clear();
    signIn(kNow - 1, c.refreshExpireAt, c.refresh);
    busyScreen();
    server.reply("POST", kRefreshPath, c.status, c.body);
    const auto sentBefore = server.requestCount(kRefreshPath);
    // Derived from the row: with the expiry at kNow the comparison is false, and with an empty
    // token the first half is false, so both expect no request. The other rows expect one.
    const bool sends = c.refresh == kOldRefresh && c.refreshExpireAt > kNow;

    int called = 0;
    tokens().RefreshToken([&] { ++called; });
    ASSERT_TRUE(eng().runUntil([&] { return log.count(c.logged) > 0; }));
    frames(60);

    EXPECT_EQ(log.count(c.logged), 1u);
    EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 1u);
    // The callback belongs to a successful refresh. Running it here would let the caller go on
    // with tokens that have just been cleared.
    EXPECT_EQ(called, 0);
    EXPECT_EQ(server.requestCount(kRefreshPath) - sentBefore, sends ? 1u : 0u);
    expectCleared();
    expectBackAtLoginInPlace();
  }
}

// ---------------------------------------------------------------------------
// Refusals together, against a server that accepts each refresh token once

/// The user-info request sent to a path of the test's choosing, so that two of them can be told apart.
class PathRequest : public GetUserInfoRequest {
 public:
  explicit PathRequest(std::string path) : m_path(std::move(path)) {}
  // Only the path changes; the handling of refusals and replies is inherited, so what these
  // requests show holds for the user-info request too.
  std::string RelativeUrl() const override { return m_path; }

 private:
  std::string m_path;
};

TEST_F(TokenTest, TwoRequestsRefusedTogetherShareOneRefreshAndBothGetTheirReply) {
  // Crosses two choices: which request is refused first, and whether the other refusal falls
  // during the refresh or after it.
  struct Case {
    const char* what;
    bool secondFirst;          // the request sent second is the first to be refused
    bool lateAfterRefresh;     // else the later refusal comes while the refresh is under way
  } cases[] = {
      {"the later refusal waits for the refresh", false, false},
      {"the same, the other request refused first", true, false},
      {"the later refusal arrives after the refresh", false, true},
      {"the same, the other request refused first", true, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a manager without a refresh behind it. The server is not remade, which is
    // why the paths below carry the round number.
    restart();
    signIn(kNow - 1, kNow + 3600);
    int pauses = 0;
    EventMgr::Instance().AddEventListener(EventDefine::MISSION_PAUSE,
                                          EventMgr::Listener([&](const ObjectArray&) { ++pauses; }),
                                          EventSource::Course);
    // In the first two cases the refresh takes 600 ms and the later refusal comes at 250 ms, in
    // the middle of it. In the last two the refresh is answered at once and the later refusal
    // arrives at 600 ms, when the new tokens are in place.
    const auto refreshDelay = c.lateAfterRefresh ? 0ms : 600ms;
    const auto laterDelay = c.lateAfterRefresh ? 600ms : 250ms;
    // A second refresh with the spent token would be refused and end the login.
    server.replySequence("POST", kRefreshPath,
                         {LoopbackServer::Reply(200, tokenReply(200, kYear2100, kYear2100 + 1), {}, refreshDelay),
                          LoopbackServer::Reply(200, tokenReply(20001, 0, 0))});
    const std::string paths[2] = {"/api/v1/probe/a" + std::to_string(round),
                                  "/api/v1/probe/b" + std::to_string(round)};
    ++round;
    for (int i = 0; i < 2; ++i) {
      // With secondFirst false, i = 0 gives false and i = 1 gives true, so the second request is
      // refused later. With secondFirst true it is the other way round.
      const bool later = (i == 0) == c.secondFirst;
      server.replySequence("GET", paths[i],
                           {LoopbackServer::Reply(401, "", {}, later ? laterDelay : 0ms),
                            LoopbackServer::Reply(200, userReply(kFullUser))});
    }
    // Refreshes of earlier rounds are still on the server's list, so the check below uses the
    // difference.
    const auto refreshesBefore = server.requestCount(kRefreshPath);

    Outcome out[2];
    for (int i = 0; i < 2; ++i) {
      auto request = std::make_shared<PathRequest>(paths[i]);
      request->OnConnectSuccessed.add(core::Handler<const GetUserInfoResponse&>(
          [&o = out[i]](const GetUserInfoResponse& r) {
            ++o.successes;
            o.reply = r;
          }));
      request->OnConnectFailed.add(
          core::Handler<int, const std::string&>([&o = out[i]](int, const std::string&) { ++o.failures; }));
      request->Connect();
    }
    // Waits for two successes and not for any two results, so a request that fails or is dropped
    // lets the wait run out.
    ASSERT_TRUE(eng().runUntil([&] { return out[0].successes + out[1].successes == 2; }, 100000, 20s));
    frames(100);

    EXPECT_EQ(server.requestCount(kRefreshPath) - refreshesBefore, 1u) << "one refresh for both";
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(paths[i]);
      EXPECT_EQ(out[i].successes, 1);
      EXPECT_EQ(out[i].failures, 0);
      EXPECT_EQ(out[i].reply.data, fullUser());
      const auto sent = requestsTo(paths[i]);
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(sent[0].header("Authorization").value_or(""), "Bearer " + kOldAccess);
      EXPECT_EQ(sent[1].header("Authorization").value_or(""), "Bearer " + kNewAccess);
    }
    EXPECT_EQ(tokens().access_token, kNewAccess);
    EXPECT_EQ(tokens().refresh_token, kNewRefresh);
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN), kNewRefresh);
    EXPECT_FALSE(tokens().IsRefreshing());
    // The late refusal is the delicate case. By then the stored token is new and valid, yet the
    // refused request was sent with the old one. Judged by the stored token alone, it would look
    // like a login on another device; it has to be resent with the new token.
    EXPECT_EQ(pauses, 0) << "no other-device logout";
    EXPECT_EQ(UIManager::Instance().top->numChildren(), 0) << "no alert";
    EXPECT_FALSE(modules().isOpen<LoginUI>());
    EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
  }
}

TEST_F(TokenTest, AFailedSharedRefreshEndsTheLoginOnceAndSilencesEveryRefusedRequest) {
  signIn(kNow - 1, kNow + 3600);
  busyScreen();
  // The refresh fails by its code after 600 ms, which places the three refusals below before,
  // during and after the failure.
  server.reply("POST", kRefreshPath, 200, tokenReply(20001, 0, 0), {}, 600ms);
  // Refused at once, while the refresh runs, and after it has failed.
  const std::pair<const char*, std::chrono::milliseconds> refusals[] = {
      {"/api/v1/probe/now", 0ms}, {"/api/v1/probe/during", 250ms}, {"/api/v1/probe/after", 1000ms}};
  Outcome out;
  // Weak pointers, so that the test does not keep the requests alive. The local shared pointer
  // goes at the end of each loop pass; after that an entry expires only once the network side and
  // the waiting list of the refresh have let go.
  std::vector<std::weak_ptr<PathRequest>> sent;
  for (const auto& [path, delay] : refusals) {
    // The refusal at 1000 ms meets a manager whose tokens are already cleared. It must neither
    // refresh again nor end the login a second time.
    server.reply("GET", path, 401, "", {}, delay);
    auto request = std::make_shared<PathRequest>(path);
    request->OnConnectSuccessed.add(
        core::Handler<const GetUserInfoResponse&>([&](const GetUserInfoResponse&) { ++out.successes; }));
    request->OnConnectFailed.add(core::Handler<int, const std::string&>([&](int, const std::string&) {
      ++out.failures;
    }));
    request->Connect();
    sent.push_back(request);
  }
  // A request dropped after its refusal is freed: nothing holds it any more.
  ASSERT_TRUE(eng().runUntil([&] {
    // Expiry also serves as the end signal: these requests call no handler, so there is no count
    // to wait for.
    for (const auto& request : sent)
      if (!request.expired()) return false;
    return true;
  }, 100000, 20s));
  frames(100);

  EXPECT_EQ(log.texts(core::LogLevel::Error),
            std::vector<std::string>{"[RefreshTokenFailed] msg:RefreshToken response error TokenAuthFail"});
  EXPECT_EQ(server.requestCount(kRefreshPath), 1u);
  for (const auto& [path, delay] : refusals) EXPECT_EQ(server.requestCount(path), 1u) << path << ": never resent";
  EXPECT_EQ(out.successes + out.failures, 0);
  EXPECT_FALSE(tokens().IsRefreshing());
  expectCleared();
  expectBackAtLoginInPlace();
}

// ---------------------------------------------------------------------------
// The user record

TEST_F(TokenTest, EachLoadedRecordOverwritesEveryField) {
  UserDataVo empty;
  // A full record stands before each empty one, so every field holds a value that has to be
  // overwritten. A decoder that skipped null or absent keys would leave the old user's data
  // behind, and the comparison with a default record would catch it.
  struct Case {
    const char* what;
    std::string data;
    UserDataVo expected;
    bool login;
  } cases[] = {
      {"a full record, the first of the run", kFullUser, fullUser(), true},
      {"empty values",
       R"({"id":0,"sex":0,"username":"","head_md5":"","phone":"","region_id":0,"region_city":"",)"
       R"("region_province":"","school":"","grade":0,"wx_open_id":"","wx_head_url":"","wx_nickname":"",)"
       R"("star":0,"gold":0,"diamond":0,"course_list":[]})",
       empty, false},
      {"the full record again", kFullUser, fullUser(), true},
      {"every key null", R"({"id":null,"sex":null,"username":null,"head_md5":null,"phone":null,"region_id":null,)"
                         R"("region_city":null,"region_province":null,"school":null,"grade":null,)"
                         R"("wx_open_id":null,"wx_head_url":null,"wx_nickname":null,"star":null,"gold":null,)"
                         R"("diamond":null,"course_list":null})",
       empty, false},
      {"the full record once more", kFullUser, fullUser(), true},
      {"no keys at all", "{}", empty, false},
  };
  // Before the first load there is no record at all, which is different from the default record
  // that an empty reply produces.
  EXPECT_FALSE(UserInfo::myUserData().has_value());
  EXPECT_FALSE(tokens().IsLogin());
  signIn(kNow + 3600, kNow + 7200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.reply("GET", kUserPath, 200, userReply(c.data));
    int called = 0;
    tokens().GetUserInfo([&] { ++called; });
    ASSERT_TRUE(eng().runUntil([&] { return called > 0; }));
    EXPECT_EQ(called, 1);
    ASSERT_TRUE(UserInfo::myUserData().has_value());
    EXPECT_EQ(*UserInfo::myUserData(), c.expected);
    // The tokens are valid throughout, so this answer has to come from the record: a default one
    // does not count as a login.
    EXPECT_EQ(tokens().IsLogin(), c.login);
  }
  EXPECT_EQ(tokens().access_token, kOldAccess) << "loading the record keeps the tokens";
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(TokenTest, OnlyTheLatestCallbackRunsOncePerLoadedRecord) {
  signIn(kNow + 3600, kNow + 7200);
  server.reply("GET", kUserPath, 200, userReply(kFullUser));
  std::vector<std::string> calls;
  // The manager has one callback slot. The second call replaces the first callback before either
  // reply is in, but both requests are answered, so the second callback runs twice and the first
  // not at all.
  tokens().GetUserInfo([&] { calls.push_back("first"); });
  tokens().GetUserInfo([&] { calls.push_back("second"); });
  ASSERT_TRUE(eng().runUntil([&] { return calls.size() == 2; }));
  frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "second"}));

  // A callback that loads again fills the slot while it runs, and still
  // reads its own captures afterwards.
  calls.clear();
  // The closure owns name and reads it after the inner call has replaced the slot. If the manager
  // ran the callback in place, that assignment would destroy the closure while it is running and
  // leave name dangling, so it must be run from a copy or moved out first.
  tokens().GetUserInfo([&, name = std::string("outer, after loading again")] {
    tokens().GetUserInfo([&] { calls.push_back("inner"); });
    calls.push_back(name);
  });
  ASSERT_TRUE(eng().runUntil([&] { return calls.size() == 2; }));
  frames(30);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer, after loading again", "inner"}));

  // No callback: the record is still loaded.
  UserInfo::myUserData().reset();
  tokens().GetUserInfo(nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData().has_value(); }));
  // The null callback has replaced the inner one. Had the slot kept it, a third entry would appear
  // here.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TokenTest, ARecordThatDoesNotLoadEitherIsLoggedOrEndsTheLogin) {
  // A reply that arrives with HTTP 200 and a bad code is logged and the login goes on, even for
  // 20001, which ends it when a refresh gets it. An HTTP error status ends the login.
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string logged;
    bool endsLogin;
  } cases[] = {
      {"reply code 500", 200, R"({"code":500,"msg":"x"})", "[ConnectSuccessed] GetUserInfo Unknown Error, Code 500",
       false},
      {"reply code TokenAuthFail", 200, userReply(kFullUser, 20001),
       "[ConnectSuccessed] GetUserInfo Unknown Error, Code 20001", false},
      {"an HTTP error", 500, "", "[ConnectFailed] GetUserInfo Internal Server Error", true},
      {"not found", 404, "", "[ConnectFailed] GetUserInfo Not Found", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modules().closeAll();
    log.clear();
    signIn(kNow + 3600, kNow + 7200);
    // Differs from the full record in its name only. The 20001 row sends a complete record, so
    // storing the data without looking at the code would change "before" back and be noticed.
    UserDataVo before = fullUser();
    before.username = "before";
    UserInfo::myUserData() = before;
    busyScreen();
    server.reply("GET", kUserPath, c.status, c.body);

    int called = 0;
    tokens().GetUserInfo([&] { ++called; });
    ASSERT_TRUE(eng().runUntil([&] { return log.count(c.logged) > 0; }));
    frames(60);

    EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{c.logged});
    EXPECT_EQ(called, 0);
    EXPECT_EQ(*UserInfo::myUserData(), before) << "the record stays";
    if (c.endsLogin) {
      expectCleared();
      expectBackAtLoginInPlace();
    } else {
      EXPECT_EQ(tokens().access_token, kOldAccess);
      EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), kOldAccess);
      EXPECT_TRUE(modules().isOpen<HomeWindow>());
      EXPECT_FALSE(modules().isOpen<LoginUI>());
      EXPECT_NE(LoadingManager::Instance().loadingCom(), nullptr) << "the panel is the caller's";
    }
  }
}

TEST_F(TokenTest, AnOutageIsNoLogoutTheTokensStayAndTheLoginScreenOpens) {
  // An outage says nothing about whether the tokens are good, so they must survive in memory and
  // in the settings, unlike after an HTTP error. Both ways of having no answer are tried, for the
  // record and for the refresh.
  struct Case {
    const char* what;
    bool refresh;      // else the user record
    bool reachable;    // else the device reports no network
    std::string logged;
  } cases[] = {
      {"the record, no network", false, false, "[ConnectFailed] GetUserInfo NetworkReachability.NotReachable"},
      {"the record, no reply", false, true, "[ConnectFailed] GetUserInfo response is null"},
      {"a refresh, no network", true, false, "[RefreshTokenFailed] msg:NetworkReachability.NotReachable"},
      {"a refresh, no reply", true, true, "[RefreshTokenFailed] msg:response is null"},
  };
  server.dropConnection("GET", kUserPath);
  server.dropConnection("POST", kRefreshPath);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    modules().closeAll();
    log.clear();
    // The refresh rows use an access token that has run out, the record rows one that is valid.
    const std::int64_t expireAt = c.refresh ? kNow - 1 : kNow + 3600;
    signIn(expireAt, kNow + 7200);
    busyScreen();
    const auto sentBefore = server.requests().size();
    // The network is reported missing only during the call and is restored directly after it. The
    // request must therefore test it inside the call; a later test would find the network back and
    // send something, against the expected 0.
    net::HttpClient::instance().setReachable(c.reachable);
    int called = 0;
    if (c.refresh)
      tokens().RefreshToken([&] { ++called; });
    else
      tokens().GetUserInfo([&] { ++called; });
    net::HttpClient::instance().setReachable(true);
    ASSERT_TRUE(eng().runUntil([&] { return log.count(c.logged) > 0; }, 100000, 20s));
    frames(60);

    EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{c.logged});
    EXPECT_EQ(called, 0);
    // With the network there, the first attempt and three retries make four requests, each dropped
    // without a reply. Without it nothing reaches the server.
    EXPECT_EQ(server.requests().size() - sentBefore, c.reachable ? 4u : 0u) << "retried as any request";
    EXPECT_EQ(tokens().access_token, kOldAccess);
    EXPECT_EQ(tokens().expire_at, expireAt);
    EXPECT_EQ(tokens().refresh_token, kOldRefresh);
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), kOldAccess);
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN), kOldRefresh);
    EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::REFRESH_EXPIRE_AT), kNow + 7200);
    expectBackAtLoginInPlace();
    // The flag must fall after an outage as well. If it stayed set, later refusals would wait for
    // a refresh that is no longer running.
    EXPECT_FALSE(tokens().IsRefreshing());
  }
}

}  // namespace
