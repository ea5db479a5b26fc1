// The bridge's share and payment calls with their arguments, and the host's
// share and payment answers: an alert for a share, the course shop's page
// for a payment (only while the shop is open).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/shop/ShoppingCourseCmd.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "platform/gui/UIPackage.h"
#include "platform/host/ScriptedHost.h"
#include "server/native/NativeConfig.h"
#include "server/native/Social.h"
#include "server/native/UnityToNative.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using host::HostCall;
using host::HostValue;

const std::string kClass = UnityToNative::SocialHelperClass;

// Puts a scripted host in the place of the Android side. Calls going out are recorded there and
// compared; answers coming back are sent as messages to the Social object, as a test does with
// send().
class NativeSharePayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The alerts are built from this package, so it is loaded and its classes are bound before any
    // answer can raise one.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    NativeConfig::Configure({});
    // The host is owned by AndroidHost; m_host only borrows it.
    m_host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    Social::Create();
  }

  host::ScriptedHost& host() { return *m_host; }
  // Two frames follow the message, so that its alert or page change is in place when the test
  // looks.
  void send(const std::string& method) {
    host().sendMessage(Social::ObjectName, method);
    frames(2);
  }
  std::vector<std::string> alerts() {
    std::vector<std::string> texts;
    // Walks the top layer and leaves out alerts already disposed but still listed as children. An
    // alert without a text field counts as an empty text, so the number of alerts stays right.
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* alert = dynamic_cast<ViewCom::UI_Alert*>(child); alert && !alert->isDisposed())
        texts.push_back(alert->Content ? alert->Content->text() : "");
    return texts;
  }

 private:
  host::ScriptedHost* m_host = nullptr;
};

TEST_F(NativeSharePayTest, ShareAndPaymentsPassTheirArgumentsInOrder) {
  // Ends in a zero byte, so a picture handed over as a C string would arrive too short.
  const std::vector<std::uint8_t> picture{0x89, 'P', 'N', 'G', 0};
  // Pairs each bridge call with the host call it must become. The %2B in the payment text has to
  // arrive as it is, not decoded to a plus, and wxLoginUnity goes out under the name wxLogin
  // without arguments.
  const std::vector<std::pair<std::function<void()>, HostCall>> cases{
      {[&] { UnityToNative::share(2, "标题", "说明", picture, "https://example.org/s"); },
       {kClass, "share", {2, std::string("标题"), std::string("说明"), picture, std::string("https://example.org/s")}}},
      {[] { UnityToNative::wxPay("sign", "1710057600", "nonce", "partner", "prepay", "Sign=WXPay", "wxapp"); },
       {kClass,
        "wxPay",
        {std::string("sign"), std::string("1710057600"), std::string("nonce"), std::string("partner"),
         std::string("prepay"), std::string("Sign=WXPay"), std::string("wxapp")}}},
      {[] { UnityToNative::aliPay("app_id=1&sign=a%2Bb"); },
       {kClass, "aliPay", {std::string("app_id=1&sign=a%2Bb")}}},
      {[] { UnityToNative::wxLoginUnity(); }, {kClass, "wxLogin", {}}},
  };
  UnityToNative::Init();
  for (const auto& [call, expected] : cases) {
    SCOPED_TRACE(expected.method);
    // Clears what Init or the previous pair left behind, so exactly one call may be there
    // afterwards.
    host().clearCalls();
    call();
    ASSERT_EQ(host().calls().size(), 1u);
    EXPECT_EQ(host().calls()[0], expected) << describe(host().calls()[0]);
  }
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
  EXPECT_FALSE(log.containsPart("Sign=WXPay")) << "arguments are never logged";
}

TEST_F(NativeSharePayTest, AFailedOrEarlyCallIsLoggedAndReturns) {
  // Before Init there is no bridge class to call.
  EXPECT_NO_THROW(UnityToNative::aliPay("order-1"));
  EXPECT_TRUE(host().calls().empty());
  UnityToNative::Init();
  // Makes the host's wxPay throw. The bridge has to catch it and log its text, since the caller is
  // promised no exception.
  host().fail("wxPay", "java.lang.IllegalStateException: no app");
  EXPECT_NO_THROW(UnityToNative::wxPay("s", "t", "n", "p", "pp", "pk", "a"));
  EXPECT_EQ(log.texts(core::LogLevel::Error),
            (std::vector<std::string>{"[UnityToNative] aliPay: the bridge class is not bound (Init has not run)",
                                      "[UnityToNative] wxPay: java.lang.IllegalStateException: no app"}));
  EXPECT_FALSE(log.containsPart("order-1"));
}

TEST_F(NativeSharePayTest, ShareAnswersAreAlerts) {
  for (const char* method : {"shareSuccess", "shareCancel", "shareError"}) {
    SCOPED_TRACE(method);
    // Emptied each time, so the line found below belongs to this answer. The alerts are not
    // emptied: the newest is at the back, and three remain at the end.
    log.clear();
    send(method);
    const std::string line = std::string("[Native Callback] ") + method;
    EXPECT_EQ(alerts().back(), line);
    EXPECT_TRUE(log.contains(line));
  }
  EXPECT_EQ(alerts().size(), 3u);
}

TEST_F(NativeSharePayTest, PaymentAnswersSetTheOpenShopsPage) {
  struct Case {
    const char* method;
    std::string page;
  } cases[] = {{"paySuccess", "支付成功"}, {"payCancel", "支付失败"}, {"payError", "支付失败"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    ModulesManager::instence().closeAll();
    // The command object is shared and keeps the page of the previous row, so it is emptied before
    // the answer that must change nothing.
    ShoppingCourseCmd::inst().Page.clear();
    send(c.method);
    EXPECT_EQ(ShoppingCourseCmd::inst().Page, "") << "no shop open";
    EXPECT_TRUE(log.contains(std::string("[Native Callback] ") + c.method));

    ModulesManager::instence().open<ShoppingCourseUI>();
    // A marker that no answer sets, so the check below cannot pass on a page left from earlier. A
    // cancelled and a failed payment both end on the same page.
    ShoppingCourseCmd::inst().Page = "before";
    send(c.method);
    EXPECT_EQ(ShoppingCourseCmd::inst().Page, c.page);
  }
  EXPECT_TRUE(alerts().empty());
}

}  // namespace
