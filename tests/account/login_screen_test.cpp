// The login screen: the first-start consent dialog and the agreement tick
// box, both ways in untouchable without the agreement, which numbers go on
// to the SMS-code screen, and the screen's own
// login check (a known account reaches the hub, an account without a name
// is asked for once more and then sees the profile form, no token does
// nothing). No phone number or token text may reach the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "platform/gui/UIRoot.h"
#include "platform/host/ScriptedHost.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/LoginCmd.h"
#include "server/native/NativeConfig.h"
#include "server/native/UnityToNative.h"
#include "world/map/MapUI.h"

namespace {

using namespace login_road_test;

// The steps a case can take on the login screen before the checks. Reopen closes the window and
// opens a new one within the same run, so stored settings carry over.
enum class Click { Agree, Refuse, Tick, Reopen };

class LoginScreenTest : public LoginRoadFixture {
 protected:
  // The view is fetched at the start of each click, since an earlier Reopen may have replaced it.
  // The Reopen branch does not touch `ui` again after closing the window it belongs to.
  void click(Click what) {
    ViewCom::UI_Login* ui = login();
    switch (what) {
      case Click::Agree: ui->ProtoGroup->AgreeBtn->dispatchClick(); break;
      case Click::Refuse: ui->ProtoGroup->DisBtn->dispatchClick(); break;
      case Click::Tick: ui->ConfirmBtn->dispatchClick(); break;
      case Click::Reopen:
        // The frame between the close and the open lets the old window go first, so the next
        // lookup finds the new one.
        modules().close<LoginUI>(true);
        frames(1);
        modules().open<LoginUI>();
        break;
    }
  }
};

TEST_F(LoginScreenTest, TheConsentDialogShowsOnTheFirstScreenOnlyAndTheClicksSetTheAgreement) {
  struct Case {
    const char* name;
    const char* storedStartup;
    std::vector<Click> clicks;
    int dialogPage;             // c1
    bool ticked;                // ConfirmBtn
    int agreementPage;          // YinSiZhengCe
  };
  // Opening the screen stores "Logined", whatever the child then clicks. That is why "refuse, then
  // a new screen" expects dialog page 0: the second window finds the value that the first one
  // wrote, and the refusal itself is not asked about again.
  const std::vector<Case> cases = {
      {"first start", "", {}, 1, false, 0},
      {"a later start", "Logined", {}, 0, false, 0},
      {"agree", "", {Click::Agree}, 0, true, 1},
      {"refuse", "", {Click::Refuse}, 0, false, 0},
      {"agree, then untick", "", {Click::Agree, Click::Tick}, 0, false, 1},
      {"refuse, then tick", "", {Click::Refuse, Click::Tick}, 0, true, 1},
      {"refuse, then a new screen", "", {Click::Refuse, Click::Reopen}, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // An empty text in the table leaves the setting unwritten, as on a first start. The value has
    // to be stored before the screen opens, because the dialog depends on what is found then.
    if (*c.storedStartup) engine::Settings::setString("startup", c.storedStartup);
    modules().open<LoginUI>();
    for (Click what : c.clicks) click(what);
    // Fetched after the clicks, since Reopen leaves a different window from the one opened above.
    ViewCom::UI_Login* ui = login();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->c1->selectedIndex(), c.dialogPage);
    // The dialog's controller page and its visibility are checked together, so a page change that
    // left the dialog covering the screen would be noticed.
    EXPECT_EQ(ui->ProtoGroup->visible(), c.dialogPage == 1);
    EXPECT_EQ(ui->ConfirmBtn->selected(), c.ticked);
    EXPECT_EQ(ui->YinSiZhengCe->selectedIndex(), c.agreementPage);
    EXPECT_EQ(ui->c2->selectedPage(), "Android");
    EXPECT_EQ(engine::Settings::getString("startup"), "Logined");
    modules().closeAll();
    frames(1);
  }
}

TEST_F(LoginScreenTest, WithoutTheAgreementATapOnEitherWayInDoesNothing) {
  // The two ways in from this screen: the phone number with its SMS code, and the messaging app
  // that the host opens.
  enum class Way { Phone, MessagingApp };
  struct Case {
    const char* name;
    Way way;
    bool firstStart;            // the consent dialog shows
    std::vector<Click> clicks;
    bool acts;
  };
  const std::vector<Case> cases = {
      {"phone, nothing agreed", Way::Phone, false, {}, false},
      {"phone, ticked", Way::Phone, false, {Click::Tick}, true},
      {"phone, refused in the dialog", Way::Phone, true, {Click::Refuse}, false},
      {"phone, agreed, then refused", Way::Phone, true, {Click::Agree, Click::Refuse}, false},
      {"messaging app, nothing agreed", Way::MessagingApp, false, {}, false},
      {"messaging app, agreed in the dialog", Way::MessagingApp, true, {Click::Agree}, true},
      {"messaging app, ticked, then unticked", Way::MessagingApp, false, {Click::Tick, Click::Tick}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    NativeConfig::Configure({});
    // Each row gets its own scripted host. Init comes after the install, and clearCalls after
    // Init, so the calls counted further down are those made by the screen and the tap.
    auto& host = host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    UnityToNative::Init();
    host.clearCalls();
    if (!c.firstStart) engine::Settings::setString("startup", "Logined");
    modules().open<LoginUI>();
    for (Click what : c.clicks) click(what);
    frames(1);
    ViewCom::UI_Login* ui = login();
    ASSERT_NE(ui, nullptr);
    // The tap below goes through the UI root, so a dialog still lying on top would swallow it and
    // a "does nothing" row would pass for the wrong reason.
    ASSERT_FALSE(ui->ProtoGroup->visible()) << "nothing covers the buttons";
    // Both buttons must show the same state, whichever of them the row goes on to tap.
    for (gui::UIButton* way : {ui->CatchSMS, ui->wx}) {
      EXPECT_EQ(way->grayed(), !c.acts) << way->name();
      EXPECT_EQ(way->touchable(), c.acts) << way->name();
    }
    // A number that passes the format check, so that in the phone rows the agreement alone decides
    // whether the tap leads on.
    ui->PhoneNum->setText(kNumber);
    gui::UIButton* button = c.way == Way::Phone ? ui->CatchSMS : ui->wx;
    // tapObject returns the object that took the tap. Unlike dispatchClick it respects touchable,
    // so a greyed button is not the one returned.
    EXPECT_EQ(gui::UIRoot::inst().tapObject(*button) == button, c.acts);
    frames(1);
    // The phone way replaces the login screen with the code screen. The messaging app way makes
    // one wxLogin call on the host and leaves the login screen open, as its answer is still to
    // come.
    if (c.way == Way::Phone) {
      EXPECT_EQ(modules().isOpen<RegisUI>(), c.acts);
      EXPECT_EQ(modules().isOpen<LoginUI>(), !c.acts);
    } else {
      EXPECT_EQ(host.callsOf("wxLogin").size(), c.acts ? 1u : 0u);
      EXPECT_TRUE(modules().isOpen<LoginUI>());
    }
    // The && binds before the ?:, so one call is expected in the messaging app rows that act, and
    // none in the others.
    EXPECT_EQ(host.calls().size(), c.way == Way::MessagingApp && c.acts ? 1u : 0u) << "no other host call";
    EXPECT_EQ(server->requests().size(), 0u);
    modules().closeAll();
    frames(1);
  }
}

TEST_F(LoginScreenTest, OnlyAnElevenDigitMobileNumberGoesOnToTheCodeScreen) {
  struct Case {
    const char* number;
    bool accepted;
  };
  // Beside the shared number, the prefixes 148, 150 and 186 are accepted. 169 and 129 are refused
  // at full length, so the length alone is not enough; 1391234567 has a good prefix but ten
  // digits.
  const std::vector<Case> cases = {
      {kNumber, true}, {"14812345678", true}, {"15012345678", true}, {"18612345678", true},
      {"16912345678", false}, {"12912345678", false}, {"1391234567", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    restart();
    modules().open<LoginUI>();
    ViewCom::UI_Login* ui = login();
    EXPECT_EQ(ui->PhoneNum->restrict(), "[0-9]");
    EXPECT_EQ(ui->PhoneNum->maxLength(), 11);
    ui->PhoneNum->setText(c.number);
    // Dispatched straight to the handler, which gets past the untouchable state. No agreement is
    // given in this test, so what it checks is the number rule alone.
    ui->CatchSMS->dispatchClick();
    frames(1);
    EXPECT_EQ(modules().isOpen<RegisUI>(), c.accepted);
    // A null module says more than a closed one: the window object is gone as well.
    EXPECT_EQ(modules().getModule<LoginUI>() == nullptr, c.accepted) << "closed and destroyed when accepted";
    EXPECT_EQ(log.contains("请输入正确的手机号码"), !c.accepted) << "a refusal goes to the log only";
    if (c.accepted) {
      EXPECT_EQ(regis()->VerifyCodePhoneNum->text(), c.number);
      EXPECT_EQ(server->requestCount(kSmsPath), 0u) << "no code is asked for on opening";
    } else {
      EXPECT_TRUE(alerts().empty());
    }
    modules().closeAll();
    frames(1);
  }
}

TEST_F(LoginScreenTest, TheScreensLoginCheckEndsOnTheHubOrTheProfileFormOrDoesNothing) {
  constexpr std::int64_t kValid = kNow + 3600;
  // One second before kNow, so the token has just run out.
  constexpr std::int64_t kExpired = kNow - 1;
  enum class End { Hub, Profile, Stays };
  struct Case {
    const char* name;
    std::int64_t expireAt, refreshExpireAt;
    std::vector<std::string> names;    // the names of the records the server sends, in turn
    End end;
    // How many user-info and refresh requests the whole check may take. They show the road as well
    // as its end: a valid token causes no refresh, and a nameless record causes one more user
    // request.
    std::size_t userRequests, refreshRequests;
  };
  // The third and fourth rows differ in the second record alone. A name there leads to the hub; a
  // second record without one leads to the profile form, and no third request is made.
  const std::vector<Case> cases = {
      {"a valid token, a named account", kValid, kValid, {"小明"}, End::Hub, 1, 0},
      {"only the refresh token valid", kExpired, kValid, {"小明"}, End::Hub, 1, 1},
      {"a record without a name, then a named one", kValid, kValid, {"", "小明"}, End::Hub, 2, 0},
      {"two records without a name", kValid, kValid, {"", ""}, End::Profile, 2, 0},
      {"no valid token", kExpired, kExpired, {}, End::Stays, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    tokens().SetToken("access-SECRET", c.expireAt, "refresh-SECRET", c.refreshExpireAt);
    std::vector<LoopbackServer::Reply> records;
    // The outer 200 is the HTTP status, the inner one the code inside the answer's body.
    for (const auto& name : c.names) records.emplace_back(200, reply(200, userData(name)));
    // Each request takes the next record of the sequence. The row without a valid token has no
    // records and expects no user request, so nothing is registered for it.
    if (!records.empty()) server->replySequence("GET", kUserPath, records);
    // The renewed token is valid, so the row with an expired access token can go on to its user
    // request within the same check.
    server->reply("POST", kRefreshPath, 200, reply(200, tokenData(kValid)));
    modules().open<LoginUI>();
    LoginCmd::inst().CheckToken();
    switch (c.end) {
      case End::Hub:
        ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<MapUI>(); }, 600));
        EXPECT_FALSE(modules().isOpen<LoginUI>());
        break;
      case End::Profile:
        ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<InputUerInfoUI>(); }, 600));
        EXPECT_TRUE(modules().isOpen<LoginUI>()) << "the login screen stays under the form";
        // Logged once although both records came without a name.
        EXPECT_EQ(log.count("服务器返回用户信息为空"), 1u);
        break;
      case End::Stays:
        // There is no event to wait for when nothing should happen, so 30 frames give an unwanted
        // request or screen the time to appear.
        frames(30);
        EXPECT_TRUE(modules().isOpen<LoginUI>());
        break;
    }
    frames(2);
    EXPECT_EQ(server->requestCount(kUserPath), c.userRequests);
    EXPECT_EQ(server->requestCount(kRefreshPath), c.refreshRequests);
    modules().closeAll();
    frames(1);
  }
}

TEST_F(LoginScreenTest, TheCommandDoesNothingWithoutAnOpenLoginScreen) {
  // A token good enough for the hub, so the missing login screen is the one thing that can hold
  // the command back.
  tokens().SetToken("access-SECRET", kNow + 3600, "refresh-SECRET", kNow + 3600);
  LoginCmd::inst().CheckToken();
  frames(30);
  EXPECT_EQ(server->requestCount(kUserPath), 0u);
}

}  // namespace
