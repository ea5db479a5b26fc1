// The messaging-app login and what follows it: the host's answer reaches
// the token manager, an account with a phone number logs in, one without
// opens the phone binding; there the SMS code, its countdown on the game
// clock, the binding and leaving the screen. Also the messaging-app binding
// of a logged-in account and a messaging app that does not open. Requests
// go to a loopback server; the host is scripted.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/utils/PlayerPrefsDefine.h"
#include "hud/HomeHubFixture.h"
#include "platform/engine/Input.h"
#include "platform/engine/Settings.h"
#include "platform/host/ScriptedHost.h"
#include "platform/net/HttpClient.h"
#include "server/account/BindPhoneOtherLoginCmd.h"
#include "server/account/BindPhoneOtherLoginUI.h"
#include "server/account/BindPhoneOtherLoginView.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginUI.h"
#include "server/native/NativeConfig.h"
#include "server/native/Social.h"
#include "server/native/UnityToNative.h"

namespace {

using namespace home_hub_test;

// Plays the messaging-app login from the host's message to the screen the child ends on. A
// scripted host sends the authorisation code to the Social object, the app turns it into a request
// to the loopback server, and the reply leads to the hub, the phone binding or an error message.
// On the binding screen the tests go on to the SMS code, the countdown and the binding request.
// Replies have to be set before the message or click that uses them, and a case in a table begins
// with restart(), which also installs a new host. The log of each run is searched for secrets
// before the run ends.
constexpr const char* kWxAuthPath = "/api/v1/wx/auth";
constexpr const char* kBindWxPath = "/api/v1/user/bind_wx";
constexpr const char* kSmsPath = "/common/sms/send";
constexpr const char* kBindPhonePath = "/api/v1/third_user/account/bind";
constexpr const char* kNetError = "无法访问网络,请检查网络连接";

// None of these may ever reach the log.
const std::string kAuthCode = "auth-SECRET";
// Eleven digits, the most the number field takes, so it passes through typing uncut.
const std::string kPhone = "13912345678";
// Six digits, again the full length of its field.
const std::string kSmsCode = "246810";

// The flag decides the way on: true logs the child in with these tokens, false opens the phone
// binding. The tokens contain the word SECRET so that the log check finds them, and the open_id is
// the one the binding request must send back later.
std::string wxLoginData(bool bound) {
  return std::string(R"({"is_bind_account":)") + (bound ? "true" : "false") +
         R"(,"refresh_token":"wx-refresh-SECRET","access_token":"wx-access-SECRET","refresh_expire_at":)" +
         std::to_string(kNow + 7200) + R"(,"expire_at":)" + std::to_string(kNow + 3600) +
         R"(,"open_id":"open-7","nick_name":"明明","head_url":"http://wx/h.png"})";
}

// Puts a scripted host and a log check around the hub's fixture. Tests reach the app the way the
// device would, through host messages, and read the outcome from the server, the windows and the
// log.
class WxLoginTest : public HomeHubFixture {
 protected:
  // The host comes after the base set-up, which has to provide the running engine first.
  void SetUp() override {
    HomeHubFixture::SetUp();
    prepareHost();
  }
  void TearDown() override {
    // Comes before the base tear-down, while the log of the run is still there to read.
    expectNoSecretLogged();
    HomeHubFixture::TearDown();
  }

  /// A new run for the next case of a table.
  void restart() {
    // Checked before the restart, since the next case expects only its own lines in the log and
    // this run's would no longer be seen.
    expectNoSecretLogged();
    restartEngine();
    prepareHost();
  }

  // The host is installed before Init and Create, so whatever these call goes to the scripted one.
  // The calls are cleared last, which lets a test count from zero.
  void prepareHost() {
    NativeConfig::Configure({});
    // Ownership moves to AndroidHost and only a plain pointer stays here. A restart installs
    // another host, so a reference taken before it must not be used afterwards.
    m_host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    UnityToNative::Init();
    Social::Create();
    m_host->clearCalls();
  }

  // Looks for the secrets anywhere in a line. The word SECRET covers the authorisation code and
  // all tokens of these tests; the phone number and SMS code are plain digits and are searched for
  // themselves. EXPECT lets it report all offending lines, not just the first.
  void expectNoSecretLogged() {
    for (const auto& line : log.lines())
      for (const std::string& secret : {std::string("SECRET"), kPhone, kSmsCode})
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  host::ScriptedHost& host() { return *m_host; }

  /// The host answers the messaging app's authorisation; runs until `done`.
  void authorise(const std::function<bool()>& done) {
    // The message is addressed by object and method name, as the device would do it, with the code
    // as its text.
    host().sendMessage(Social::ObjectName, "wxLoginSuccess", kAuthCode);
    ASSERT_TRUE(eng().runUntil(done));
    // A few frames past the condition, so that toasts and windows that follow it are there when
    // the caller looks.
    frames(3);
  }

  // Returns copies in order of arrival, so the result stays as it is while the server takes
  // further requests.
  std::vector<LoopbackServer::Request> requestsTo(const std::string& path) {
    std::vector<LoopbackServer::Request> out;
    for (auto& r : server->requests())
      if (r.path == path) out.push_back(r);
    return out;
  }

  // Null once the window is closed, so a caller has to be sure the screen is open before it reads
  // through the result.
  ViewCom::UI_BindPhoneOtherLogin* binding() {
    auto* window = modules().getModule<BindPhoneOtherLoginUI>();
    return window ? window->UI_BindPhoneOtherLogin : nullptr;
  }

  /// A messaging-app login of an account without a phone number: the binding screen opens.
  void reachBinding() {
    // The login screen opens first, as in a real login; tests check later that the binding has
    // replaced it.
    modules().open<LoginUI>();
    server->reply("POST", kWxAuthPath, 200, reply(200, wxLoginData(false)));
    authorise([&] { return modules().isOpen<BindPhoneOtherLoginUI>(); });
    ASSERT_NE(binding(), nullptr);
  }

  // The package's placeholder layout stacks the buttons of every page, so a
  // touch would reach the top-most one: the click goes to the button itself.
  void tap(gui::UIObject* object) {
    // Fails the test on a missing button instead of crashing; only this helper is left, the caller
    // runs on.
    ASSERT_NE(object, nullptr);
    object->dispatchClick();
  }

  /// Types and confirms the number, then asks for a code; runs until the server has answered.
  void askCode() {
    // Emptied first, so that a number from an earlier ask does not stay in front of the typed one.
    binding()->PhoneNumTxt->setText("");
    binding()->PhoneNumTxt->typeText(kPhone);
    tap(binding()->DonePhoneBtn);
    // Compares with the count from before the click, so the helper also works when codes were
    // asked for earlier in the run.
    const auto before = server->requestCount(kSmsPath);
    tap(binding()->GetVerifyCodeBtn);
    ASSERT_TRUE(eng().runUntil([&] { return server->requestCount(kSmsPath) > before; }));
    // Answered once the buttons take clicks again.
    ASSERT_TRUE(eng().runUntil([&] { return binding()->GetVerifyCodeBtn->touchable(); }));
  }

  std::string page() { return binding()->BangDingShouJiHao->selectedPage(); }

 private:
  // Not owned; set by prepareHost and replaced on each restart.
  host::ScriptedHost* m_host = nullptr;
};

TEST_F(WxLoginTest, TheLoginScreenAsksTheHostForTheMessagingApp) {
  UnityToNative::wxLoginUnity();
  // Exactly one call, which relies on prepareHost having cleared those of the set-up.
  ASSERT_EQ(host().calls().size(), 1u);
  EXPECT_EQ(host().calls()[0], (host::HostCall{UnityToNative::SocialHelperClass, "wxLogin", {}}));
}

// Two ways of telling the child: a reply with a code other than 200 raises an alert, while an HTTP
// error or a missing network shows a toast. The last two fields of a row keep them apart.
TEST_F(WxLoginTest, TheLoginReplyDecidesWhereTheChildGoes) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    // False takes the network away before the host's message, so the status and body of that row
    // are never used.
    bool reachable;
    std::vector<std::string> toasts;
    std::vector<std::string> alerts;
    std::string errorLogged;   // "" for none
  } cases[] = {
      {"a code other than 200", 200, reply(40001, "null"), true, {}, {"微信登录失败 40001"},
       "[ConnectSuccessed] WXLogin Unknown Error, Code 40001"},
      {"an HTTP error", 500, "", true, {"微信登录失败 500"}, {},
       "[ConnectFailed] WXLogin code 500 msg Internal Server Error"},
      {"no network", 200, "", false, {kNetError}, {},
       "[ConnectFailed] WXLogin code 0 msg NetworkReachability.NotReachable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    modules().open<LoginUI>();
    server->reply("POST", kWxAuthPath, c.status, c.body);
    net::HttpClient::instance().setReachable(c.reachable);
    host().sendMessage(Social::ObjectName, "wxLoginSuccess", kAuthCode);
    // The error line serves as the sign that the answer was handled, whichever of toast or alert
    // it leads to.
    ASSERT_TRUE(eng().runUntil([&] { return log.count(c.errorLogged) > 0; }));
    // Put back at once, because the setting sits on the shared client and the next row needs the
    // network.
    net::HttpClient::instance().setReachable(true);
    frames(3);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_TRUE(modules().isOpen<LoginUI>()) << "the child stays on the login screen";
    EXPECT_FALSE(modules().isOpen<BindPhoneOtherLoginUI>());
    // A failed login must leave nothing in storage that a later start could take for a login.
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), "");
  }
}

TEST_F(WxLoginTest, AnAccountWithAPhoneNumberLogsInAndReachesTheHub) {
  modules().open<LoginUI>();
  server->reply("POST", kWxAuthPath, 200, reply(200, wxLoginData(true)));
  server->reply("GET", kUserPath, 200, reply(200, userData("小明")));
  // The record and the message page are asked for after the login, so both answers have to stand
  // ready before the host's message.
  server->reply("GET", kMessagePath, 200, reply(200, messagePage({})));
  host().sendMessage(Social::ObjectName, "wxLoginSuccess", kAuthCode);
  ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<MapUI>(); }));
  frames(3);

  const auto sent = requestsTo(kWxAuthPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // Compared as plain text, so unlike a parsed comparison this also fixes the spacing of the body.
  EXPECT_EQ(sent[0].body, R"({"code":")" + kAuthCode + R"("})");
  EXPECT_FALSE(sent[0].header("Authorization").has_value()) << "no token before a login";
  EXPECT_EQ(toasts(), std::vector<std::string>{"微信登录成功"});
  EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), "wx-access-SECRET");
  EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::REFRESH_TOKEN), "wx-refresh-SECRET");
  // The expiry is stored as the reply gave it, a point in time on the test's clock and not a
  // duration.
  EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::EXPIRE_AT), kNow + 3600);
  // The new token is in use for the very next request. at(0) throws if the record was never asked
  // for, where an index would read past the end.
  EXPECT_EQ(requestsTo(kUserPath).at(0).header("Authorization").value_or(""), "Bearer wx-access-SECRET");
  EXPECT_FALSE(modules().isOpen<LoginUI>());
  EXPECT_FALSE(modules().isOpen<BindPhoneOtherLoginUI>());
  EXPECT_TRUE(log.contains("[Native Callback] wxLoginSuccess"));
}

TEST_F(WxLoginTest, AnAccountWithoutAPhoneNumberOpensTheBindingWithTheReply) {
  reachBinding();
  EXPECT_EQ(toasts(), std::vector<std::string>{"微信登录未绑定手机"});
  EXPECT_FALSE(modules().isOpen<LoginUI>());
  EXPECT_TRUE(modules().isOpen<BindPhoneOtherLoginUI>());
  // The reply is kept in the model because the binding request needs its open_id later, after the
  // login screen is gone.
  const auto& data = BindPhoneOtherLoginCmd::inst().model()->loginWithWXResponseData;
  EXPECT_EQ(data.open_id, "open-7");
  EXPECT_EQ(data.nick_name, "明明");
  EXPECT_EQ(data.head_url, "http://wx/h.png");
  EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), "") << "no token before the binding";
  // Without a phone number the login is not finished, so the record is not fetched yet.
  EXPECT_EQ(requestsTo(kUserPath).size(), 0u);
  EXPECT_EQ(binding()->PhoneNumTxt->restrict(), "[0-9]");
  EXPECT_EQ(binding()->PhoneNumTxt->maxLength(), 11);
  EXPECT_EQ(binding()->VerifyCodeTxt->restrict(), "[0-9]");
  EXPECT_EQ(binding()->VerifyCodeTxt->maxLength(), 6);
}

// Follows the count through a full run and a restart for the code that was sent. For the refused
// ones it shows that the button and the number remain but the page and text do not move.
TEST_F(WxLoginTest, TheSmsCodeStartsTheCountdownOnlyWhenTheServerSendsIt) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool countdown;
    std::vector<std::string> alerts;
    std::string errorLogged;   // "" for none
  } cases[] = {
      {"sent", 200, reply(200, "null"), true, {}, ""},
      {"refused by the server", 200, reply(40001, "null"), false, {"获取验证码失败 40001"},
       "[ConnectSuccessed] GetSmsCode Unknown Error, Code 40001"},
      {"an HTTP error", 500, "", false, {"获取验证码失败 500"},
       "[ConnectFailed] Send SmsCode, code 500 msg Internal Server Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    reachBinding();
    // Set after restart() and reachBinding(), and before the ask, so the answer belongs to this
    // run's server.
    server->reply("POST", kSmsPath, c.status, c.body);
    askCode();

    const auto sent = requestsTo(kSmsPath);
    ASSERT_EQ(sent.size(), 1u);
    // The binding asks with action 4 where the phone login's screen asks with 3, so the server can
    // tell the two apart.
    EXPECT_EQ(sent[0].body, R"({"action":4,"phone":")" + kPhone + R"("})");
    EXPECT_FALSE(sent[0].header("Authorization").has_value());
    EXPECT_EQ(alerts(), c.alerts);
    // The full list of errors is compared: a good answer must log none, a bad one just its own
    // line.
    EXPECT_EQ(log.texts(core::LogLevel::Error), c.errorLogged.empty() ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{c.errorLogged});
    EXPECT_EQ(log.count("[ConnectSuccessed] Send SmsCode Successe"), c.countdown ? 1u : 0u);
    EXPECT_TRUE(binding()->GetVerifyCodeBtn->touchable()) << "the child may ask again";
    EXPECT_EQ(binding()->PhoneNum->text(), kPhone) << "the confirmed number stays";
    if (!c.countdown) {
      EXPECT_EQ(page(), "获取验证码");
      // The text reads 60 even when nothing counts, so a look at it at once would prove nothing.
      // After three seconds a running count would be at 57.
      frames(90);
      EXPECT_EQ(binding()->CountNumTxt->text(), "60") << "nothing counts";
      continue;
    }
    EXPECT_EQ(page(), "等待验证码");
    EXPECT_EQ(binding()->CountNumTxt->text(), "60");
    // Looks in the middle of a second from here on, so a frame more or less does not change the
    // result: 15 frames give no tick, 45 give one.
    frames(15);
    EXPECT_EQ(binding()->CountNumTxt->text(), "60");
    frames(30);
    EXPECT_EQ(binding()->CountNumTxt->text(), "59");
    // 600 frames are 20 ticks: 59 - 20 = 39.
    frames(30 * 20);
    EXPECT_EQ(binding()->CountNumTxt->text(), "39");
    // Asking again restarts the count at 60.
    tap(binding()->ReGetVerifyCodeBtn);
    ASSERT_TRUE(eng().runUntil([&] { return server->requestCount(kSmsPath) == 2; }));
    // The old count stands near 39 until the reply arrives, so the text jumping to 60 marks the
    // restart.
    ASSERT_TRUE(eng().runUntil([&] { return binding()->CountNumTxt->text() == "60"; }, 30));
    // 915 frames are 30.5 seconds: 30 ticks, from 60 down to 30, again read between two ticks.
    frames(30 * 30 + 15);
    EXPECT_EQ(binding()->CountNumTxt->text(), "30");
    EXPECT_EQ(page(), "等待验证码");
    // Another 30 ticks bring it to 0, and with that the page turns to the run-out one.
    frames(30 * 30);
    EXPECT_EQ(binding()->CountNumTxt->text(), "0");
    EXPECT_EQ(page(), "超时");
    frames(90);
    EXPECT_EQ(binding()->CountNumTxt->text(), "0") << "never below 0";
  }
}

TEST_F(WxLoginTest, OnlyOneCodeRequestIsOnItsWayAtATime) {
  reachBinding();
  // The delay keeps the first request open while the two further clicks are made.
  server->reply("POST", kSmsPath, 200, reply(200, "null"), {}, std::chrono::milliseconds(200));
  binding()->PhoneNumTxt->typeText(kPhone);
  tap(binding()->DonePhoneBtn);
  tap(binding()->GetVerifyCodeBtn);
  binding()->GetVerifyCodeBtn->dispatchClick();
  binding()->ReGetVerifyCodeBtn->dispatchClick();
  EXPECT_FALSE(binding()->GetVerifyCodeBtn->touchable());
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("[ConnectSuccessed] Send SmsCode Successe"); }));
  // Leaves time for a second request to show up before the count is checked.
  frames(10);
  EXPECT_EQ(server->requestCount(kSmsPath), 1u);
  EXPECT_TRUE(binding()->GetVerifyCodeBtn->touchable());
}

// After a binding the way on is the same as after a phone login: the record's name decides between
// hub and profile form. A failure leaves the child on the binding screen with an alert, for a
// refusal and an HTTP error alike.
TEST_F(WxLoginTest, TheBindingLogsInOrShowsWhyNot) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string user;   // "" for no user record reply
    bool toHub;
    bool toProfile;
    std::vector<std::string> alerts;
    std::string errorLogged;
  } cases[] = {
      {"a known child", 200, reply(200, tokenData(kNow + 3600)), "小明", true, false, {}, ""},
      {"a new child", 200, reply(200, tokenData(kNow + 3600)), "", false, true, {}, ""},
      {"a wrong code", 200, reply(40003, "null"), "", false, false, {"绑定手机号失败 40003"},
       "[ConnectSuccessed] BindPhone, Code 40003"},
      {"an HTTP error", 500, "", "", false, false, {"绑定手机号失败 500"},
       "[ConnectFailed] BindPhone, code 500 msg Internal Server Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    reachBinding();
    server->reply("POST", kBindPhonePath, c.status, c.body);
    // The answer is set in all rows; the failing ones check further down that it was not asked
    // for.
    server->reply("GET", kUserPath, 200, reply(200, userData(c.user)));
    server->reply("GET", kMessagePath, 200, reply(200, messagePage({})));
    binding()->PhoneNumTxt->typeText(kPhone);
    tap(binding()->DonePhoneBtn);
    binding()->PhoneNumTxt->typeText("0");   // edited after confirming: the confirmed number is bound
    binding()->VerifyCodeTxt->typeText(kSmsCode);
    // Cleared just before the click, so the host calls counted below come from this login alone.
    host().clearCalls();
    tap(binding()->LoginBtn);
    // The two outcomes need different signs: a good binding closes the screen, a bad one leaves it
    // open and only the log line tells that the answer came.
    const bool succeeds = c.toHub || c.toProfile;
    ASSERT_TRUE(eng().runUntil([&] {
      return succeeds ? !modules().isOpen<BindPhoneOtherLoginUI>() : log.count(c.errorLogged) > 0;
    }));
    frames(3);

    const auto sent = requestsTo(kBindPhonePath);
    ASSERT_EQ(sent.size(), 1u);
    // The open_id comes from the messaging-app login's reply, which shows that it survived the
    // change of screens.
    EXPECT_EQ(sent[0].body, R"({"open_id":"open-7","phone":")" + kPhone + R"(","code":")" + kSmsCode + R"("})");
    EXPECT_FALSE(sent[0].header("Authorization").has_value());
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_EQ(modules().isOpen<BindPhoneOtherLoginUI>(), !succeeds);
    EXPECT_EQ(modules().isOpen<MapUI>(), c.toHub);
    EXPECT_EQ(modules().isOpen<InputUerInfoUI>(), c.toProfile);
    // The host hears of a registration only for a new child, once, and not for a known one.
    EXPECT_EQ(host().callsOf("registerUmeng").size(), c.toProfile ? 1u : 0u);
    if (succeeds) {
      EXPECT_EQ(requestsTo(kUserPath).at(0).header("Authorization").value_or(""), "Bearer new-access-SECRET");
      // The token in memory is the binding's, for new and known children alike; only the stored
      // one below differs.
      EXPECT_EQ(tokens().access_token, "new-access-SECRET");
      // A new child's tokens are kept only once the profile is accepted.
      EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), c.toHub ? "new-access-SECRET" : "");
    } else {
      EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{c.errorLogged});
      EXPECT_EQ(requestsTo(kUserPath).size(), 0u);
      // The tokens of the messaging-app reply must not slip in when the binding fails.
      EXPECT_EQ(tokens().access_token, "");
    }
  }
}

TEST_F(WxLoginTest, LeavingTheBindingGoesBackToTheLoginScreen) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "the back key" : "Back2");
    restart();
    reachBinding();
    if (backKey) {
      eng().input().press(engine::Key::Escape);
      // The key stays down for a frame, so a check made once a frame sees it before it is let go.
      frames(1);
      eng().input().release(engine::Key::Escape);
    } else {
      tap(binding()->Back2);
    }
    frames(3);
    // Asks for the module itself instead of isOpen, so a window that is merely hidden would not
    // pass.
    EXPECT_EQ(modules().getModule<BindPhoneOtherLoginUI>(), nullptr);
    EXPECT_TRUE(modules().isOpen<LoginUI>());
    // Leaving without binding gives up the login: the tokens received with the open_id are not
    // stored.
    EXPECT_EQ(engine::Settings::getString(PlayerPrefsDefine::ACCESS_TOKEN), "");
  }
}

// The host sends the same message for a login and for a binding. Here the child is already logged
// in, so the code must go to the binding path with the account's token, and a success fetches the
// record anew.
TEST_F(WxLoginTest, BindingTheMessagingAppToTheAccountReloadsTheRecord) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool reloads;
    std::vector<std::string> toasts;
    std::vector<std::string> alerts;
    std::string errorLogged;   // "" for none
  } cases[] = {
      {"bound", 200, reply(200, "null"), true, {}, {}, ""},
      {"a code other than 200", 200, reply(40001, "null"), false, {}, {"绑定微信失败 40001"},
       "[ConnectSuccessed] BindWX Unknown Error, Code 40001"},
      {"an HTTP error", 500, "", false, {"绑定微信失败 500"}, {},
       "[ConnectFailed] BindWX code 500 msg Internal Server Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // Takes each token followed by its own expiry. The access token is good for an hour, so it can
    // be sent as it is.
    tokens().SetToken("old-access-SECRET", kNow + 3600, "old-refresh-SECRET", kNow + 7200);
    // This flag turns the host's next message into a binding instead of a login. It is set after
    // the restart and before the message.
    tokens().IsWXLoginOrBindWX = true;
    server->reply("POST", kBindWxPath, c.status, c.body);
    server->reply("GET", kUserPath, 200, reply(200, userData("小明")));
    // A good binding shows no message, so the loaded record is the sign of the end; a bad one is
    // known by its log line.
    authorise([&] { return c.reloads ? UserInfo::myUserData().has_value() : log.count(c.errorLogged) > 0; });

    const auto sent = requestsTo(kBindWxPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"code":")" + kAuthCode + R"("})");
    EXPECT_EQ(sent[0].header("Authorization").value_or(""), "Bearer old-access-SECRET");
    // The login path staying unused shows that the flag was followed.
    EXPECT_EQ(requestsTo(kWxAuthPath).size(), 0u) << "no login";
    EXPECT_EQ(requestsTo(kUserPath).size(), c.reloads ? 1u : 0u);
    EXPECT_EQ(toasts(), c.toasts);
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_EQ(log.texts(core::LogLevel::Error), c.errorLogged.empty() ? std::vector<std::string>{}
                                                                       : std::vector<std::string>{c.errorLogged});
  }
}

TEST_F(WxLoginTest, AMessagingAppThatDoesNotOpenIsAnAlert) {
  // Sent without a text and with no screen opened first: the alert must not depend on either.
  host().sendMessage(Social::ObjectName, "wxLoginError");
  frames(3);
  EXPECT_TRUE(log.contains("[Native Callback] wxLoginError"));
  EXPECT_TRUE(log.contains("OpenWXFailed"));
  EXPECT_EQ(alerts(), std::vector<std::string>{"微信打开失败"});
  // The failure happens on the device, before there is a code to send, so the server hears nothing
  // of it.
  EXPECT_EQ(server->requests().size(), 0u);
}

}  // namespace
