// The SMS-code screen: the countdown on the game clock (60 at once, 59 a
// second after the reply, "超时" when it shows 0, a new ask restarting it),
// a refused or failed code request (an alert, the button back, no
// countdown), the outcomes of the login (an expired code, a refusal, a
// known account, a new account whose tokens stay in memory), and the way
// back to a new login screen. No number, code or token reaches the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoginRoadFixture.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/RegisCmd.h"
#include "world/map/MapUI.h"

namespace {

using namespace login_road_test;
using Reply = LoopbackServer::Reply;

// Plays the phone login's code screen against a loopback server: a test sets the replies, clicks,
// steps frames and reads the text, page, button, alerts and log. The fixture opens the screen with
// a known number before each test. A test that loops over cases calls restart() and must then call
// openScreen() again, because the first screen belongs to the run before. Time is counted in
// frames, 30 to a second, so the expected countdown values follow from the frame counts. Replies
// are set before the click that needs them.
class SmsCodeTest : public LoginRoadFixture {
 protected:
  void SetUp() override {
    LoginRoadFixture::SetUp();
    openScreen();
  }
  // The number is handed over after the window opens, and the frame lets the screen settle before
  // a test reads it.
  void openScreen() {
    modules().open<RegisUI>();
    RegisCmd::inst().SetPhoneNum(kNumber);
    frames(1);
  }
  std::string count() { return regis()->CountNum->text(); }
  std::string page() { return regis()->YanZhengMa->selectedPage(); }
  // Touch and greying change together while a request is out, so the button counts as back only
  // when both are.
  bool buttonEnabled() { return regis()->VerificationBtn->touchable() && !regis()->VerificationBtn->grayed(); }
  /// Asks for a code and runs until the reply (or the last failure) has come back.
  void askAndWait(gui::UIButton* button) {
    // Used for good and bad answers alike, since the button returns in either case; callers check
    // the outcome themselves. A failed ASSERT here ends only this helper, and the test goes on.
    button->dispatchClick();
    EXPECT_EQ(count(), "60") << "shown at once";
    EXPECT_FALSE(buttonEnabled()) << "until the reply";
    ASSERT_TRUE(eng().runUntil([&] { return buttonEnabled(); }, 900));
  }
};

TEST_F(SmsCodeTest, TheCountdownRunsOnTheGameClockAndANewAskRestartsIt) {
  server->reply("POST", kSmsPath, 200, reply(200, "null"));
  EXPECT_EQ(regis()->VerifyCodePhoneNum->text(), kNumber);
  EXPECT_EQ(regis()->VerificationTxt->restrict(), "[0-9]");
  EXPECT_EQ(regis()->VerificationTxt->maxLength(), 6);

  askAndWait(regis()->VerificationBtn);
  const auto sent = server->requests().back();
  // Both sides are parsed, so key order and spacing do not matter. The phone goes out as a string,
  // not a number.
  EXPECT_EQ(nlohmann::json::parse(sent.body), nlohmann::json::parse(std::string(R"({"action":3,"phone":")") + kNumber + "\"}"));
  // There is no token before a login, so the request must go without the header.
  EXPECT_FALSE(sent.header("Authorization").has_value());
  EXPECT_TRUE(log.contains("[ConnectSuccessed] Send SmsCode Successe"));
  EXPECT_EQ(page(), "等待验证码");

  // The count starts with the reply, and the wait above may end a frame or so off it. 28 frames
  // stay short of the 30 of a second, and 3 more get past it.
  frames(28);
  EXPECT_EQ(count(), "60") << "not yet a second";
  frames(3);
  EXPECT_EQ(count(), "59") << "a second after the reply";
  // 57 seconds of frames take 57 ticks off the 59 shown: 59 - 57 = 2.
  frames(30 * 57);
  EXPECT_EQ(count(), "2");
  EXPECT_EQ(page(), "等待验证码");
  // Two ticks are left, about 60 frames, so the limit of 200 leaves ample room.
  ASSERT_TRUE(eng().runUntil([&] { return page() == "超时"; }, 200));
  EXPECT_EQ(count(), "0") << "it runs out as it shows 0";
  frames(90);
  EXPECT_EQ(count(), "0") << "and stops there";

  // Asking again from the run-out page.
  askAndWait(regis()->ReFetch);
  // The run-out page has to give way to the waiting page again, or the new count would run unseen.
  EXPECT_EQ(page(), "等待验证码");
  frames(31);
  EXPECT_EQ(count(), "59");
  // A new ask in the middle: one countdown only once it is answered.
  askAndWait(regis()->VerificationBtn);
  // If the earlier timer still ran beside the new one, two ticks would fall into this second and
  // 58 would show instead of 59.
  frames(31);
  EXPECT_EQ(count(), "59");
  frames(30);
  EXPECT_EQ(count(), "58") << "one tick a second, not two";
}

// The prefix of the log line tells two kinds of failure apart: a reply that arrived but carries a
// code other than 200 counts as connected, while an HTTP error or a dropped connection counts as
// failed.
TEST_F(SmsCodeTest, ARefusedOrFailedCodeRequestAlertsAndStartsNoCountdown) {
  struct Case {
    const char* name;
    Reply answer;
    // Ends with the reply's own code or, for an HTTP error, with the status; without an answer
    // there is no number to show and the network text is used.
    std::string alert;
    std::string logLine;
  };
  const std::vector<Case> cases = {
      {"refused by the server", Reply(200, reply(500, "null")), "获取验证码失败 500",
       "[ConnectSuccessed] GetSmsCode Unknown Error, Code 500"},
      {"a phone already bound", Reply(200, reply(40002, "null")), "获取验证码失败 40002",
       "[ConnectSuccessed] GetSmsCode Unknown Error, Code 40002"},
      {"HTTP 404", Reply(404, "no"), "获取验证码失败 404", "[ConnectFailed] Send SmsCode, code 404 msg Not Found"},
      {"no answer", Reply::dropped(), "无法访问网络,请检查网络连接",
       "[ConnectFailed] Send SmsCode, code 0 msg response is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // The screen opened by SetUp is gone after the restart.
    openScreen();
    server->replySequence("POST", kSmsPath, {c.answer});
    askAndWait(regis()->VerificationBtn);
    // Compares the whole list, so a second alert for the same failure would fail too.
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_TRUE(log.contains(c.logLine));
    EXPECT_FALSE(log.contains("[ConnectSuccessed] Send SmsCode Successe"));
    // Two seconds' worth of frames: a countdown started by mistake would be at 58 by now.
    frames(61);
    EXPECT_EQ(count(), "60") << "no countdown";
    modules().closeAll();
    frames(1);
  }
}

TEST_F(SmsCodeTest, TheLoginEndsOnTheHubOrTheProfileFormOrAlerts) {
  // Where the child is after the login: on the hub, on the profile form, or still on the code
  // screen.
  enum class End { Hub, Profile, Stays };
  struct Case {
    const char* name;
    Reply answer;
    // A name in the record means a known account and leads to the hub; an empty one leads to the
    // profile form.
    std::string user;           // the name of the record sent after a login
    End end;
    std::string alert;
    // Empty where the row does not check the log, as for the expired code.
    std::string logLine;
  };
  // Tokens that run out an hour after the test's clock, so they are valid at once.
  const std::string tokens200 = reply(200, tokenData(kNow + 3600));
  const std::vector<Case> cases = {
      {"an expired code", Reply(200, reply(40003, "null")), "", End::Stays, "验证码过期,请重新获取", ""},
      {"refused", Reply(200, reply(500, "null")), "", End::Stays, "登录失败 500",
       "[ConnectSuccessed] Unknown Error, Code 500"},
      {"HTTP 500", Reply(500, "x"), "", End::Stays, "登录失败 500",
       "[ConnectFailed] LoginWithPhone, code 500 msg Internal Server Error"},
      {"a known account", Reply(200, tokens200), "小明", End::Hub, "", ""},
      {"a new account", Reply(200, tokens200), "", End::Profile, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    openScreen();
    server->replySequence("POST", kPhoneLoginPath, {c.answer});
    // Set in all rows, but a refused login should never get as far as asking for it.
    server->reply("GET", kUserPath, 200, reply(200, userData(c.user)));
    regis()->VerificationTxt->setText(kCode);
    regis()->LoginBtn->dispatchClick();
    switch (c.end) {
      case End::Stays:
        // The alert is the sign that the answer has been handled; the screen itself does not
        // change in these rows.
        ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }, 300));
        EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
        if (!c.logLine.empty()) {
          EXPECT_TRUE(log.contains(c.logLine));
        }
        EXPECT_TRUE(tokens().access_token.empty()) << "tokens unchanged";
        EXPECT_TRUE(modules().isOpen<RegisUI>());
        break;
      case End::Hub:
        ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<MapUI>(); }, 300));
        EXPECT_EQ(storedAccess(), "new-access-SECRET") << "a known account's tokens are stored";
        break;
      case End::Profile:
        ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<InputUerInfoUI>(); }, 300));
        // Read from memory, in contrast to the stored value on the next line: with no name yet the
        // account is not complete, so a restart must not find it logged in.
        EXPECT_EQ(tokens().access_token, "new-access-SECRET");
        EXPECT_EQ(storedAccess(), "") << "stored only once the profile is accepted";
        break;
    }
    if (c.end != End::Stays) {
      EXPECT_FALSE(modules().isOpen<RegisUI>());
      // One fetch of the record, as its name decides between the hub and the form.
      EXPECT_EQ(server->requestCount(kUserPath), 1u);
    }
    const auto sent = server->requests();
    ASSERT_FALSE(sent.empty());
    // Found by path, because after a good login the record is fetched as well and the login is no
    // longer the last request.
    const auto& login = *std::find_if(sent.begin(), sent.end(), [](const auto& r) { return r.path == kPhoneLoginPath; });
    EXPECT_EQ(nlohmann::json::parse(login.body),
              nlohmann::json::parse(std::string(R"({"phone":")") + kNumber + R"(","code":")" + kCode + "\"}"));
    EXPECT_FALSE(login.header("Authorization").has_value());
    modules().closeAll();
    frames(1);
  }
}

TEST_F(SmsCodeTest, BackAndTheBackKeyReturnToANewLoginScreen) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "the back key" : "the Back button");
    restart();
    // Written after the restart and before the login screen opens, so it belongs to this run.
    engine::Settings::setString("startup", "Logined");
    modules().open<LoginUI>();
    login()->PhoneNum->setText(kNumber);
    // Ticked before asking for the SMS; the tick also serves as a trace to look for on the screen
    // that comes back.
    login()->ConfirmBtn->dispatchClick();
    login()->CatchSMS->dispatchClick();
    frames(1);
    ASSERT_TRUE(modules().isOpen<RegisUI>());
    if (key) {
      eng().input().press(engine::Key::Escape);
      // Key down and key up are put in different frames, so that a check made once a frame can see
      // the key pressed.
      frames(1);
      eng().input().release(engine::Key::Escape);
    } else {
      regis()->Back->dispatchClick();
    }
    frames(1);
    EXPECT_FALSE(modules().isOpen<RegisUI>());
    ASSERT_TRUE(modules().isOpen<LoginUI>());
    // The tick and the number were both set above, so finding neither shows that the old screen
    // was not merely shown again.
    EXPECT_FALSE(login()->ConfirmBtn->selected()) << "a login screen built anew";
    EXPECT_EQ(login()->PhoneNum->text(), "");
    // The closed screen let go of the back key.
    eng().input().press(engine::Key::Escape);
    frames(1);
    eng().input().release(engine::Key::Escape);
    frames(1);
    EXPECT_TRUE(modules().isOpen<LoginUI>());
    modules().closeAll();
    frames(1);
  }
}

}  // namespace
