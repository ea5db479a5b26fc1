// The SMS code request that the code screens share, where the screens'
// own tests do not reach: on both screens a request that fails at once (no
// network) gives the buttons back, a second ask while one is on its way
// sends nothing, and a reply after the screen has closed touches nothing. Then
// the sender on parts of its own (as the phone change's screen will use
// it): the binding parts, and a window disposed before the reply.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoginRoadFixture.h"
#include "platform/net/HttpClient.h"
#include "server/account/BindPhoneOtherLoginUI.h"
#include "server/account/RegisCmd.h"
#include "server/account/SmsCodeSender.h"
#include "support/UITree.h"

namespace {

using namespace login_road_test;

// Drives one SMS code request at a time through the two code screens and then through a sender
// built straight on a window's parts. The screens are rows of closures, so a single loop plays the
// same three situations on either of them. Replies come from a loopback server, and the tests step
// frames and read the buttons, alerts, log and request counts to see what a click led to. Each
// case starts with restart(), because the counts it checks are absolute. The reply has to be set
// before the click that asks for it.
constexpr const char* kSent = "[ConnectSuccessed] Send SmsCode Successe";
// Passed to the server as the delay of its answer. It holds a request open long enough for the
// test to click again, close the screen or free the sender before the reply.
constexpr auto kSlow = std::chrono::milliseconds(200);

class SmsCodeSenderTest : public LoginRoadFixture {
 protected:
  // Reachability is set on the shared HttpClient instance, so it goes back to true here; otherwise
  // an offline setting could carry over into the next test.
  void TearDown() override {
    net::HttpClient::instance().setReachable(true);
    LoginRoadFixture::TearDown();
  }
  // Null while the window is not open. The pointer belongs to the window, so it is looked up on
  // each use and not kept across a close or a restart.
  ViewCom::UI_BindPhoneOtherLogin* binding() {
    auto* window = modules().getModule<BindPhoneOtherLoginUI>();
    return window ? window->UI_BindPhoneOtherLogin : nullptr;
  }
};

// Holds closures instead of widget pointers: the rows are built before any window exists, and each
// restart opens a new one.
struct Screen {
  const char* name;
  // Brings the screen to the point where a code can be asked for, with the phone number already
  // given.
  std::function<void()> open;
  std::function<gui::UIButton*()> ask;        // greyed while a request is on its way
  std::function<gui::UIButton*()> askAgain;   // the other button that asks
  std::function<gui::UIText*()> count;
  std::function<void()> close;
  // The number the request body must carry for this screen, compared after the switch.
  int action;
};

TEST_F(SmsCodeSenderTest, OnBothScreensOneRequestAtATimeAndTheButtonsComeBack) {
  const std::vector<Screen> screens = {
      {"the phone login's code screen",
       [this] {
         modules().open<RegisUI>();
         RegisCmd::inst().SetPhoneNum(kNumber);
       },
       [this] { return regis()->VerificationBtn; }, [this] { return regis()->ReFetch; },
       [this] { return regis()->CountNum; }, [this] { modules().close<RegisUI>(true); },
       SmsCodeSender::kPhoneLoginAction},
      {"the phone binding",
       [this] {
         modules().open<BindPhoneOtherLoginUI>();
         binding()->PhoneNumTxt->setText(kNumber);
         // The typed number counts only once it is confirmed, so this click has to come before the
         // ask.
         binding()->DonePhoneBtn->dispatchClick();
       },
       [this] { return binding()->GetVerifyCodeBtn; }, [this] { return binding()->ReGetVerifyCodeBtn; },
       [this] { return binding()->CountNumTxt; }, [this] { modules().close<BindPhoneOtherLoginUI>(true); },
       SmsCodeSender::kBindPhoneAction},
  };
  enum class Row { NoNetwork, SecondAsk, ClosedBeforeReply };
  struct Case {
    const char* name;
    Row row;
  };
  const std::vector<Case> cases = {
      {"no network: it fails at once", Row::NoNetwork},
      {"a second ask, and the other button, while one is on its way", Row::SecondAsk},
      {"the screen closed before the reply", Row::ClosedBeforeReply},
  };
  for (const Screen& s : screens)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.name) + ": " + c.name);
      // The checks below expect exactly 0 or 1 requests and exact alert lists, which holds only if
      // nothing is left from the case before.
      restart();
      server->reply("POST", kSmsPath, 200, reply(200, "null"), {}, kSlow);
      s.open();
      frames(1);
      // Both flags are read because a waiting button loses its touch and is greyed as well; one of
      // the two coming back is not enough.
      auto enabled = [&] { return s.ask()->touchable() && !s.ask()->grayed(); };
      switch (c.row) {
        case Row::NoNetwork:
          // Offline only around the click. The failure is reported within the click itself, so the
          // network can return on the next line and the checks need no frame in between.
          net::HttpClient::instance().setReachable(false);
          s.ask()->dispatchClick();
          net::HttpClient::instance().setReachable(true);
          EXPECT_TRUE(enabled()) << "the child may ask again";
          EXPECT_EQ(alerts(), std::vector<std::string>{"无法访问网络,请检查网络连接"});
          EXPECT_TRUE(log.contains("[ConnectFailed] Send SmsCode, code 0 msg NetworkReachability.NotReachable"));
          frames(1);
          // Counted after a frame, so that a request merely put off would show up here.
          EXPECT_EQ(server->requestCount(kSmsPath), 0u) << "nothing sent";
          // And the next ask goes out.
          s.ask()->dispatchClick();
          ASSERT_TRUE(eng().runUntil([&] { return log.contains(kSent); }, 300));
          // Exactly one: the failed ask was dropped, not kept and sent along with this one.
          EXPECT_EQ(server->requestCount(kSmsPath), 1u);
          EXPECT_TRUE(enabled());
          break;
        case Row::SecondAsk:
          s.ask()->dispatchClick();
          EXPECT_FALSE(enabled());
          s.ask()->dispatchClick();
          s.askAgain()->dispatchClick();
          ASSERT_TRUE(eng().runUntil([&] { return log.contains(kSent); }, 300));
          // Ten more frames after the reply give a wrongly queued second request time to arrive
          // before the count is taken.
          frames(10);
          EXPECT_EQ(server->requestCount(kSmsPath), 1u) << "one SMS only";
          EXPECT_EQ(log.count(kSent), 1u);
          EXPECT_TRUE(enabled());
          EXPECT_TRUE(alerts().empty());
          break;
        case Row::ClosedBeforeReply:
          s.ask()->dispatchClick();
          // Waits for the server to have the request, so the close falls between sending and the
          // delayed reply. Closing right after the click might end the request before it left.
          ASSERT_TRUE(eng().runUntil([&] { return server->requestCount(kSmsPath) == 1; }, 300));
          s.close();
          frames(30);   // past the reply (the sanitizers watch)
          EXPECT_TRUE(alerts().empty());
          break;
      }
      // The offline row may have sent nothing, and then there is no body to look at. The assertion
      // below also keeps back() off an empty list.
      if (c.row != Row::NoNetwork || server->requestCount(kSmsPath) > 0) {
        const auto sent = server->requests();
        ASSERT_FALSE(sent.empty());
        // Searches for a fragment such as "action":3 for the phone login or "action":4 for the
        // binding, so the rest of the body does not matter here.
        EXPECT_NE(sent.back().body.find("\"action\":" + std::to_string(s.action)), std::string::npos)
            << sent.back().body;
      }
      modules().closeAll();
      frames(1);
    }
}

/// A component shaped like the binding screens', as the phone change's screen has it.
struct BindingLikeUi {
  // The member names have to stay those that bindingParts reads through the pointer, since this
  // struct shares no base with the real screen's type. The pointers own nothing; the window's tree
  // holds the objects.
  gui::UIText* CountNumTxt = nullptr;
  gui::Controller* BangDingShouJiHao = nullptr;
  gui::UIButton* GetVerifyCodeBtn = nullptr;
  gui::UIButton* ReGetVerifyCodeBtn = nullptr;
};

TEST_F(SmsCodeSenderTest, OnPartsOfItsOwnItCountsAndLetsGoOfADisposedWindow) {
  // How the wait ends: by the reply, by the window going first, or by the sender going first.
  enum class End { Answered, WindowDisposed, SenderFreed };
  for (End end : {End::Answered, End::WindowDisposed, End::SenderFreed}) {
    SCOPED_TRACE(static_cast<int>(end));
    restart();
    server->reply("POST", kSmsPath, 200, reply(200, "null"), {}, kSlow);
    auto& window = addUIObject(0, 0, 1080, 1920);
    BindingLikeUi ui;
    // The page names matter, because the countdown picks its page by name: the waiting page read
    // back below is the second of these.
    ui.BangDingShouJiHao = &window.addController("绑定手机号", {{"0", "获取验证码"}, {"1", "等待验证码"}, {"2", "超时"}});
    ui.CountNumTxt = &addUIObject<gui::UIText>(0, 0, 200, 60, &window, "CountNumTxt");
    ui.GetVerifyCodeBtn = &addUIObject<gui::UIButton>(0, 100, 200, 60, &window, "GetVerifyCodeBtn");
    ui.ReGetVerifyCodeBtn = &addUIObject<gui::UIButton>(0, 200, 200, 60, &window, "ReGetVerifyCodeBtn");
    // Held by a unique_ptr so that one ending can free the sender while its request is still out.
    auto sender = std::make_unique<SmsCodeSender>(&window, SmsCodeSender::kBindPhoneAction,
                                                  SmsCodeSender::bindingParts(&ui));
    EXPECT_TRUE(sender->Send(kNumber));
    EXPECT_TRUE(sender->asking());
    // Send tells by its result whether a request was started; a refused one leaves the first
    // untouched.
    EXPECT_FALSE(sender->Send(kNumber)) << "one at a time";
    for (gui::UIButton* button : {ui.GetVerifyCodeBtn, ui.ReGetVerifyCodeBtn}) {
      EXPECT_FALSE(button->touchable());
      EXPECT_TRUE(button->grayed());
    }
    // The sender leaves the text alone until the answer. The phone login's screen differs: there
    // 60 is shown on the click.
    EXPECT_EQ(ui.CountNumTxt->text(), "") << "the text waits for the reply";
    switch (end) {
      case End::Answered:
        ASSERT_TRUE(eng().runUntil([&] { return !sender->asking(); }, 300));
        EXPECT_EQ(ui.BangDingShouJiHao->selectedPage(), SmsCountdown::kWaitingPage);
        EXPECT_EQ(ui.CountNumTxt->text(), "60");
        EXPECT_TRUE(sender->Countdown.running());
        EXPECT_TRUE(ui.ReGetVerifyCodeBtn->touchable());
        EXPECT_FALSE(ui.ReGetVerifyCodeBtn->grayed());
        window.dispose();
        break;
      case End::WindowDisposed:
        window.dispose();   // takes its text, page and buttons along; the sender lives on
        // The reply must still end the request without a window, or asking() would stay true and
        // block later sends.
        ASSERT_TRUE(eng().runUntil([&] { return !sender->asking(); }, 300));
        EXPECT_FALSE(sender->Countdown.running()) << "nothing counts for a gone window";
        EXPECT_TRUE(log.contains(kSent));
        break;
      case End::SenderFreed:
        sender.reset();
        // Freeing the sender does not call the request back: it still reaches the server. Only the
        // handling of the reply is gone, which the missing log line shows.
        ASSERT_TRUE(eng().runUntil([&] { return server->requestCount(kSmsPath) == 1; }, 300));
        frames(30);
        EXPECT_FALSE(log.contains(kSent));
        // The window is still alive in this ending, so its text may be read; after a dispose it
        // may not.
        EXPECT_EQ(ui.CountNumTxt->text(), "");
        window.dispose();
        break;
    }
    // Two seconds at 30 frames a second, enough for a leftover countdown to tick twice into a
    // window that is gone.
    frames(2 * 30);
    // Does nothing after the ending that already freed it.
    sender.reset();
    frames(1);
    EXPECT_EQ(server->requestCount(kSmsPath), 1u);
  }
}

}  // namespace
