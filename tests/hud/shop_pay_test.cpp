// Paying: nothing without a product; a new order is placed, read back for
// its price and then paid by the chosen way; the payment texts reach the
// host in order and never the log; the order is remembered through a
// failed payment step and forgotten by the finish and close buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"

namespace {

using namespace shop_test;
using host::HostCall;

// Texts from the payment answers that the log must not hold. The number 1710057600, which is
// passed to the host beside them, is not in the list.
const char* const kSecrets[] = {"SIGN", "NONCE", "PREPAY", "PARTNER", "wxAPP", "Sign=WXPay", "ALI-ORDER"};

class ShopPayTest : public ShopFixture {
 protected:
  // The server's answers are set before the shop opens, so they are ready for its first request.
  void SetUp() override {
    ShopFixture::SetUp();
    products(gradeTwenty());
    scriptPayment();
    // The placed order as the server prices it: the whole term's 99.00.
    orders({order(41, 20, 0, "二年级上册", 9900, 0)});
    openShop();
  }
  // Keeps only the two payment calls, in the order made, so other calls to the host do not disturb
  // the comparisons.
  std::vector<HostCall> payments() {
    std::vector<HostCall> found;
    for (const HostCall& call : host().calls())
      if (call.method == "wxPay" || call.method == "aliPay") found.push_back(call);
    return found;
  }
  // Alerts stay on top until confirmed, and the tests compare the whole list of them, so one left
  // open would show up in the next check.
  void dismissAlerts() {
    for (auto* a : onTop<ViewCom::UI_Alert>()) a->Done->dispatchClick();
    frames(1);
  }
};

TEST_F(ShopPayTest, PayWithoutAProductDoesNothing) {
  ui()->Page->setSelectedPage("支付");
  pay();
  EXPECT_TRUE(sent("POST", kOrderPath).empty());
  // The missing log line shows that the tap ends before the payment begins, not merely that the
  // order was refused. An OrderId of -1 means that no order is held.
  EXPECT_FALSE(log.containsPart("onPayBtnClick"));
  EXPECT_EQ(view()->OrderId, -1);
}

TEST_F(ShopPayTest, TheOrderIsPlacedCheckedAndPaidByTheChosenWayWithItsTextsInOrderAndUnlogged) {
  struct Case {
    const char* mode;   // "" selects no page
    std::vector<HostCall> host;
    const char* body;   // of the payment step; "" for none
  } cases[] = {
      {"微信",
       {{UnityToNative::SocialHelperClass, "wxPay",
         {std::string("SIGN"), std::string("1710057600"), std::string("NONCE"), std::string("PARTNER"),
          std::string("PREPAY"), std::string("Sign=WXPay"), std::string("wxAPP")}}},
       R"({"pay_type":1,"order_id":41})"},
      {"支付宝", {{UnityToNative::SocialHelperClass, "aliPay", {std::string("ALI-ORDER")}}}, R"({"pay_type":2,"order_id":41})"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    host().clearCalls();
    // The server keeps its record across the cases, so the counts taken here are the base for the
    // differences checked below.
    const std::size_t orderReads = sent("GET", kOrderPath).size();
    const std::size_t payments0 = sent("POST", kPayPath).size();
    chooseAndPass(1);
    ASSERT_EQ(page(), "支付");
    if (*c.mode) {
      payWith(c.mode);
    } else {
      // With no way of paying selected, the order is still placed and read back, but no payment
      // step follows and the order stays held.
      ui()->PayMode->setSelectedIndex(-1);
    }
    pay();
    EXPECT_TRUE(log.contains("onPayBtnClick:-1 20 0"));
    ASSERT_FALSE(sent("POST", kOrderPath).empty());
    EXPECT_EQ(sent("POST", kOrderPath).back().body, R"({"grade":20,"unit":0,"remark":"二年级上册"})");
    EXPECT_EQ(sent("GET", kOrderPath).size(), orderReads + 1) << "the new order is read back before it is paid";
    EXPECT_EQ(payments(), c.host);
    ASSERT_EQ(sent("POST", kPayPath).size(), payments0 + (*c.body ? 1 : 0));
    if (*c.body) EXPECT_EQ(sent("POST", kPayPath).back().body, c.body);
    EXPECT_EQ(view()->OrderId, 41);
    for (const char* secret : kSecrets) EXPECT_FALSE(log.containsPart(secret)) << secret;
    ui()->Close->dispatchClick();   // back to the list, the order forgotten
    frames(1);
    EXPECT_EQ(view()->OrderId, -1);
  }
}

TEST_F(ShopPayTest, AUnitIsOrderedWithItsOwnGradeUnitAndNameSoItPricesAsTheUnit) {
  orders({order(41, 20, 3, "二上第三单元", 1800, 0)});
  item(1)->dispatchClick();
  frames(1);
  unity(1)->dispatchClick();
  frames(1);
  ui()->Buy->dispatchClick();
  frames(1);
  pay();
  // The last number is the unit's position in the list, not its unit number: position 1 is unit 3,
  // which is what the request body carries. The first number is the order held before the tap.
  EXPECT_TRUE(log.contains("onPayBtnClick:-1 20 1"));
  EXPECT_EQ(sent("POST", kOrderPath).back().body, R"({"grade":20,"unit":3,"remark":"二上第三单元"})");
  EXPECT_EQ(payments().size(), 1u);
  // An alert here would mean that the unit's 1800 had been compared with another price, such as
  // the whole term's 9900.
  EXPECT_TRUE(alerts().empty());
}

TEST_F(ShopPayTest, AnOrderPricedOtherThanShownIsNotPaid) {
  // In the first case order 41 comes back at 100 instead of 9900. In the second the price fits but
  // belongs to order 40, so the placed order 41 is not found.
  struct Case {
    const char* name;
    std::vector<std::string> orders;
  } cases[] = {
      {"another price", {order(41, 20, 0, "二年级上册", 100, 0)}},
      {"the order missing", {order(40, 20, 0, "二年级上册", 9900, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orders(c.orders);
    chooseAndPass(1);
    pay();
    EXPECT_EQ(alerts(), std::vector<std::string>{"订单金额与所选课程不符"});
    EXPECT_TRUE(sent("POST", kPayPath).empty());
    EXPECT_TRUE(payments().empty());
    EXPECT_EQ(view()->OrderId, -1) << "the next tap places a new order";
    dismissAlerts();
    ui()->Close->dispatchClick();
    frames(1);
  }
}

TEST_F(ShopPayTest, TheOrderIsKeptThroughAFailedPaymentStepAndForgottenByTheFinishAndCloseButtons) {
  // A refused order leaves no order.
  server->replySequence("POST", kOrderPath, {{200, reply(500, "{}")}, {200, reply(200, R"({"order_id":41})")}});
  // The HTTP status is 200 throughout and the code inside the reply decides. With the order
  // answers above this makes three taps: order refused, order placed but payment refused, payment
  // accepted.
  server->replySequence("POST", kPayPath, {{200, reply(500, "{}")}, {200, reply(200, R"({"paySign":"SIGN"})")}});
  chooseAndPass(1);
  pay();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提交订单失败 500"});
  EXPECT_EQ(view()->OrderId, -1);
  dismissAlerts();
  // A refused payment step keeps the order: the next tap asks again for the same order's payment.
  pay();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提交微信支付失败 500"});
  EXPECT_EQ(view()->OrderId, 41);
  dismissAlerts();
  pay();
  EXPECT_TRUE(log.contains("onPayBtnClick:41 20 0"));
  // One for the refused order and one for the accepted; the third tap used order 41 again.
  EXPECT_EQ(sent("POST", kOrderPath).size(), 2u) << "no new order";
  EXPECT_EQ(payments().size(), 1u);

  // The finish button after a failure goes back to the payment page and keeps order 41 for another
  // try. Close forgets the order even on the failure page, where the page itself does not change.
  struct Case {
    const char* page;
    const char* button;   // "Close", "SuccessFinishBtn", "FailFinishBtn"
    const char* after;    // the page afterwards; "" when the window closed
    int orderId;
  } cases[] = {
      {"支付失败", "FailFinishBtn", "支付", 41},   {"支付成功", "SuccessFinishBtn", "默认", -1},
      {"支付", "Close", "默认", -1},           {"支付成功", "Close", "默认", -1},
      {"支付失败", "Close", "支付失败", -1},    {"默认", "Close", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.button);
    // Set anew because most of the cases clear it; a leftover -1 would let them pass without the
    // button doing anything.
    view()->OrderId = 41;
    ui()->Page->setSelectedPage(c.page);
    ui()->getChild(c.button)->dispatchClick();
    frames(1);
    if (!*c.after) {
      frames(1);
      EXPECT_EQ(ui(), nullptr) << "closed and destroyed";
      // The window is gone, so page() and view() have nothing to read. This case must therefore
      // stay the last in the table.
      break;
    }
    EXPECT_EQ(page(), c.after);
    EXPECT_EQ(view()->OrderId, c.orderId);
  }
}

TEST_F(ShopPayTest, TheBackKeyActsAsTheCloseButton) {
  ui()->Page->setSelectedPage("支付");
  view()->OrderId = 41;
  eng().input().press(engine::Key::Escape);
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(1);
  EXPECT_EQ(page(), "默认");
  EXPECT_EQ(view()->OrderId, -1);
}

TEST_F(ShopPayTest, EachFailedStepAlertsWithItsCodeOrTheNetworkTextAndLogs) {
  struct Case {
    const char* name;
    const char* path;
    const char* mode;
    LoopbackServer::Reply answer;
    // An answer with another code puts that code in the alert. A dropped connection has none, so
    // it is logged as code 0 and the alert shows the network text.
    const char* alert;
    const char* logged;
  } cases[] = {
      {"order, another code", kOrderPath, "微信", {200, reply(403, "{}")}, "提交订单失败 403",
       "[ConnectSuccessed] UpdateCourseOrder Unknown Error, code 403 msg m"},
      {"order, no answer", kOrderPath, "微信", LoopbackServer::Reply::dropped(), "无法访问网络,请检查网络连接",
       "[ConnectFailed] UpdateCourseOrder Unknown Error, code 0 msg"},
      {"WeChat, another code", kPayPath, "微信", {200, reply(403, "{}")}, "提交微信支付失败 403",
       "[ConnectFailed] UpdatePayWithWX Unknown Error, code 403 msg m"},
      {"WeChat, no answer", kPayPath, "微信", LoopbackServer::Reply::dropped(), "无法访问网络,请检查网络连接",
       "[ConnectFailed] UpdatePayWithWX Unknown Error, code 0 msg"},
      {"Alipay, another code", kPayPath, "支付宝", {200, reply(403, "{}")}, "提交支付宝支付失败 403",
       "[ConnectFailed] UpdatePayWithAli Unknown Error, code 403 msg m"},
      {"Alipay, no answer", kPayPath, "支付宝", LoopbackServer::Reply::dropped(), "无法访问网络,请检查网络连接",
       "[ConnectFailed] UpdatePayWithAli Unknown Error, code 0 msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    scriptPayment();
    // Replaces the answer of the one path under test; scriptPayment() has just restored the
    // others, so the failure of the case before does not carry over.
    server->replySequence("POST", c.path, {c.answer});
    chooseAndPass(1);
    payWith(c.mode);
    ui()->PayBtn->dispatchClick();
    // Waits for the alert itself, since a dropped connection need not be noticed within a fixed
    // number of frames.
    ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }));
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_TRUE(log.containsPart(c.logged));
    EXPECT_TRUE(payments().empty());
    dismissAlerts();
    ui()->Close->dispatchClick();
    frames(1);
  }
}

}  // namespace
