// The phone-number change of a logged-in child: the code goes to the typed
// number, the confirmed number is the one bound; the server's yes moves the
// user record to the new number (no new user-info request), leaves the
// screen and refreshes the user page's group; every failure is an alert and
// the screen stays. The login road's code rules hold here too. Requests go
// to a loopback server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/HomeHubFixture.h"
#include "platform/engine/Input.h"
#include "platform/net/HttpClient.h"
#include "server/account/BindPhoneUI.h"
#include "server/account/BindPhoneView.h"
#include "server/api/UserInfo.h"

namespace {

using namespace home_hub_test;

constexpr const char* kSmsPath = "/common/sms/send";
constexpr const char* kPhonePath = "/api/v1/user/phone";

// None of these may ever reach the log.
const std::string kOldPhone = "13800000001";
const std::string kPhone = "13912345678";
const std::string kOtherPhone = "13700000000";
const std::string kSmsCode = "246810";

// Each test starts with a child logged in under kOldPhone, a token pair that has not run out and
// the bind screen open. The privacy check over the log runs at the end of every test and before
// each restart, so a test that adds its own cases gets it for each of them without asking.
class BindPhoneTest : public HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    prepareChild();
  }
  void TearDown() override {
    expectNothingPrivateLogged();
    HomeHubFixture::TearDown();
  }

  // Gives the next row of a case table a fresh run. The log check comes before restartEngine, so
  // the lines of the row just finished are still looked at. prepareChild then logs in and opens
  // the screen again, as SetUp did.
  void restart() {
    expectNothingPrivateLogged();
    restartEngine();
    prepareChild();
  }

  void prepareChild() {
    logInLocally();
    // Set before the screen opens and different from both typed numbers, so a later look at the
    // record tells an untouched number from a changed one.
    UserInfo::myUserData()->phone = kOldPhone;
    tokens().SetToken("access-SECRET", kNow + 3600, "refresh-SECRET", kNow + 7200);
    modules().open<BindPhoneUI>();
    ASSERT_NE(screen(), nullptr);
  }

  void expectNothingPrivateLogged() {
    // "SECRET" is the tail of both token texts, so one search word catches the access token and
    // the refresh token alike.
    for (const auto& line : log.lines())
      for (const std::string& secret : {std::string("SECRET"), kPhone, kOtherPhone, kOldPhone, kSmsCode})
        EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }

  // Looks the window up on each call, because a pointer kept across restart() or a close would
  // point at a screen that is gone. Gives null when the module is not there.
  ViewCom::UI_BindPhone* screen() {
    auto* window = modules().getModule<BindPhoneUI>();
    return window ? window->UI_BindPhone : nullptr;
  }

  // Sends the click to the object itself, without a screen position. The null check returns from
  // this helper alone; the calling test goes on.
  void tap(gui::UIObject* object) {
    ASSERT_NE(object, nullptr);
    object->dispatchClick();
  }

  /// Types `number` and confirms it.
  void confirm(const std::string& number) {
    // Starts from an empty field, so what gets confirmed is exactly `number`, whatever was typed
    // there before.
    screen()->PhoneNumTxt->setText("");
    screen()->PhoneNumTxt->typeText(number);
    tap(screen()->DonePhoneBtn);
  }

  // Returns copies in the order the server lists them, so a test can check both the count and the
  // bodies for one path.
  std::vector<LoopbackServer::Request> requestsTo(const std::string& path) {
    std::vector<LoopbackServer::Request> out;
    for (auto& r : server->requests())
      if (r.path == path) out.push_back(r);
    return out;
  }

  std::string page() { return screen()->BangDingShouJiHao->selectedPage(); }
};

TEST_F(BindPhoneTest, TheScreenTakesDigitsOnly) {
  EXPECT_EQ(screen()->PhoneNumTxt->restrict(), "[0-9]");
  // The limits fit the test data: kPhone has 11 digits and kSmsCode has 6.
  EXPECT_EQ(screen()->PhoneNumTxt->maxLength(), 11);
  EXPECT_EQ(screen()->VerifyCodeTxt->restrict(), "[0-9]");
  EXPECT_EQ(screen()->VerifyCodeTxt->maxLength(), 6);
}

TEST_F(BindPhoneTest, TheCodeGoesToTheTypedNumberAndTheConfirmedOneIsBound) {
  // Both answers are registered before the first tap, so neither request can reach the server
  // without its reply.
  server->reply("POST", kSmsPath, 200, reply(200, "null"));
  server->reply("PUT", kPhonePath, 200, reply(200, "null"));
  confirm(kPhone);
  EXPECT_EQ(page(), "获取验证码");
  // PhoneNum is the label that keeps the confirmed number; PhoneNumTxt is the input field. The
  // next two lines make them differ, which lets the two request bodies show which of them each
  // request reads.
  EXPECT_EQ(screen()->PhoneNum->text(), kPhone);
  screen()->PhoneNumTxt->setText("");
  screen()->PhoneNumTxt->typeText(kOtherPhone);   // edited after confirming, not confirmed again
  tap(screen()->GetVerifyCodeBtn);
  // The answer comes in over later frames, so the test runs the engine until the success line is
  // logged before it looks at the page.
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("[ConnectSuccessed] Send SmsCode Successe"); }));
  EXPECT_EQ(page(), "等待验证码");
  const auto sms = requestsTo(kSmsPath);
  ASSERT_EQ(sms.size(), 1u);
  EXPECT_EQ(sms[0].body, R"({"action":4,"phone":")" + kOtherPhone + R"("})") << "the typed number";

  screen()->VerifyCodeTxt->typeText(kSmsCode);
  tap(screen()->LoginBtn);
  // Success closes the screen, so from here on screen() has nothing to give and the checks use the
  // server, the user record and the log.
  ASSERT_TRUE(eng().runUntil([&] { return !modules().isOpen<BindPhoneUI>(); }));
  frames(3);
  const auto sent = requestsTo(kPhonePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "PUT");
  // The body reads {"phone":"13912345678","code":"246810"}, although the input field still holds
  // 13700000000.
  EXPECT_EQ(sent[0].body, R"({"phone":")" + kPhone + R"(","code":")" + kSmsCode + R"("})") << "the confirmed number";
  EXPECT_EQ(sent[0].header("Authorization").value_or(""), "Bearer access-SECRET");
  EXPECT_EQ(UserInfo::myUserData()->phone, kPhone) << "the user record shows the new number";
  EXPECT_EQ(server->requestCount(kUserPath), 0u) << "no user-info request";
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(log.contains("[ConnectSuccessed] UpdatePhoneNumber m"));
}

TEST_F(BindPhoneTest, EachFailureIsAnAlertAndTheScreenStays) {
  // The rows fail at three levels. 40003 comes in the body of an HTTP 200 answer and is logged as
  // a connection that succeeded; 500 is the HTTP status itself; without a network the logged code
  // is 0 and the alert carries no number.
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool reachable;
    std::string alert;
    std::string errorLogged;
  } cases[] = {
      {"a wrong code", 200, reply(40003, "null"), true, "绑定手机号失败 40003",
       "[ConnectSuccessed] UpdatePhoneNumber Unknown Error, Code 40003"},
      {"an HTTP error", 500, "", true, "绑定手机号失败 500",
       "[ConnectFailed] UpdatePhoneNumber, code 500 msg Internal Server Error"},
      {"no network", 200, "", false, "无法访问网络,请检查网络连接",
       "[ConnectFailed] UpdatePhoneNumber, code 0 msg NetworkReachability.NotReachable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    server->reply("PUT", kPhonePath, c.status, c.body);
    confirm(kPhone);
    screen()->VerifyCodeTxt->typeText(kSmsCode);
    // Switched off after the number is confirmed and the code typed, so the bind request is the
    // one that meets the missing network.
    net::HttpClient::instance().setReachable(c.reachable);
    tap(screen()->LoginBtn);
    ASSERT_TRUE(eng().runUntil([&] { return log.count(c.errorLogged) > 0; }));
    // The client is a shared instance, so the switch goes back before the next row uses it.
    net::HttpClient::instance().setReachable(true);
    frames(3);
    // Compares the whole list, so a second alert for the same failure would fail the test too.
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert}) << "the log line is not the child's alert";
    EXPECT_TRUE(modules().isOpen<BindPhoneUI>());
    EXPECT_EQ(screen()->PhoneNum->text(), kPhone) << "the confirmed number stays";
    EXPECT_EQ(UserInfo::myUserData()->phone, kOldPhone);
    EXPECT_EQ(server->requestCount(kUserPath), 0u);
  }
}

TEST_F(BindPhoneTest, TheCodeRulesOfTheLoginRoadHold) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    bool countdown;
    std::vector<std::string> alerts;
  } cases[] = {
      {"sent", 200, reply(200, "null"), true, {}},
      {"refused by the server", 200, reply(40001, "null"), false, {"获取验证码失败 40001"}},
      {"an HTTP error", 500, "", false, {"获取验证码失败 500"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // The answer is held back for 200 ms, so the first request is still open when the two extra
    // clicks below arrive.
    server->reply("POST", kSmsPath, c.status, c.body, {}, std::chrono::milliseconds(200));
    confirm(kPhone);
    tap(screen()->GetVerifyCodeBtn);
    // These clicks go straight to the handlers of both the first-time and the repeat button. The
    // request count of 1 further down shows that an open request blocks them both.
    screen()->GetVerifyCodeBtn->dispatchClick();
    screen()->ReGetVerifyCodeBtn->dispatchClick();
    EXPECT_FALSE(screen()->GetVerifyCodeBtn->touchable());
    // The button becomes touchable again once the answer has been dealt with, for a refusal as
    // well as for a success, so this wait serves all the rows.
    ASSERT_TRUE(eng().runUntil([&] { return screen()->GetVerifyCodeBtn->touchable(); }));
    // Long enough for the countdown to take its first step, from 60 to 59, but not its second.
    // After a failure no countdown runs and the text stays at 60.
    frames(45);
    EXPECT_EQ(server->requestCount(kSmsPath), 1u) << "one request at a time";
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_EQ(page(), c.countdown ? "等待验证码" : "获取验证码");
    EXPECT_EQ(screen()->CountNumTxt->text(), c.countdown ? "59" : "60");
  }
}

TEST_F(BindPhoneTest, LeavingClosesOnlyThisScreen) {
  struct Case {
    const char* what;
    bool backKey;
  } cases[] = {{"Back2", false}, {"the back key", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    if (c.backKey) {
      // The key stays down for one whole frame before its release, so the press is there when that
      // frame reads the input.
      eng().input().press(engine::Key::Escape);
      frames(1);
      eng().input().release(engine::Key::Escape);
    } else
      tap(screen()->Back2);
    frames(2);
    EXPECT_FALSE(modules().isOpen<BindPhoneUI>());
    EXPECT_EQ(UserInfo::myUserData()->phone, kOldPhone);
    // Counts requests to every path, so leaving may send neither a code request nor a bind
    // request.
    EXPECT_EQ(server->requests().size(), 0u);
  }
}

}  // namespace
