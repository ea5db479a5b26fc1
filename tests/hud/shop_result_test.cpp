// The payment's result. The host's success is confirmed by the server: the
// orders are read (3 s apart, at most 20 times) until the order handed to
// the host is paid; only then "支付成功", the user record and the grade's
// first card. Cancel and error show "支付失败" without a read; results
// during a confirmation, or while the shop is closed, change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"
#include "hud/shop/ShoppingCourseCmd.h"

namespace {

using namespace shop_test;
using Reply = LoopbackServer::Reply;

// One order, id 41, before and after its payment; the last argument is the only difference between
// the two records.
const std::string kUnpaid = order(41, 20, 0, "二年级上册", 9900, 0);
const std::string kPaid = order(41, 20, 0, "二年级上册", 9900, 1);

// Each test starts with the shop open and the server ready for the steps after a payment.
// ordersRead() has to come before payToHost(), which stops where the host has the payment;
// hostAnswers() then gives the result, and run() lets time pass while reads() counts the requests.
class ShopResultTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    products(gradeTwenty());
    scriptPayment();
    server->reply("GET", kUserPath, 200, reply(200, userData("小明")));
    server->reply("POST", kProgressPath, 200, reply(200, R"({"grade":20,"card":1})"));
    // This has to stand before openShop(), which reads the orders: a paid one would make the
    // product owned, and it could not be chosen.
    orders({kUnpaid});
    openShop();
  }
  /// The order reads after the price check answer `reads` in turn; the last one repeats.
  void ordersRead(std::vector<Reply> reads) {
    // The price check uses up one order read. This extra unpaid answer is meant for it, so the
    // caller's list begins with the first read after the host's answer.
    reads.insert(reads.begin(), Reply(200, reply(200, array({kUnpaid}))));
    server->replySequence("GET", kOrderPath, std::move(reads));
  }
  /// Chooses the whole term, passes the check and pays through WeChat: the host has the payment.
  void payToHost() {
    // Some tests pay several times in a loop; without this the count of wxPay calls below would
    // include the earlier ones.
    host().clearCalls();
    chooseAndPass(1);
    pay();
    ASSERT_EQ(host().callsOf("wxPay").size(), 1u);
    // Taken after the price check, so reads() counts the confirmation's requests alone. If the
    // ASSERT above fails, only this helper ends and the old value stays.
    m_readsBefore = sent("GET", kOrderPath).size();
  }
  std::size_t reads() { return sent("GET", kOrderPath).size() - m_readsBefore; }
  /// Runs `seconds` of (simulated) time, answering what comes.
  void run(double seconds) {
    const double until = eng().realtimeSinceStartup() + seconds;
    // The condition looks at the clock alone, so the full time passes even when the work ends
    // sooner. Checks that no further read was sent rely on this.
    ASSERT_TRUE(eng().runUntil([&] { return eng().realtimeSinceStartup() >= until; }));
    settle();
  }
  std::size_t m_readsBefore = 0;
};

// Reads go out at 0, 3, 6 s and so on: the third falls inside the 8 s wait, and the twentieth, at
// 19 x 3 = 57 s, inside the 70 s. A refused or failed read ends the confirmation, since 5 s would
// leave time for a second one at 3 s.
TEST_F(ShopResultTest, ASuccessIsShownOnlyOnceTheServerHasTheOrderPaid) {
  struct Case {
    const char* name;
    std::vector<Reply> answers;  // of the reads after the host's answer
    double wait;                 // seconds run after the host's answer
    std::size_t reads;
    const char* page;
    std::vector<std::string> alerts;
    bool unlocked;
  } cases[] = {
      {"paid at once", {{200, reply(200, array({kPaid}))}}, 1, 1, "支付成功", {}, true},
      {"paid at the third read",
       {{200, reply(200, array({kUnpaid}))}, {200, reply(200, array({kUnpaid}))}, {200, reply(200, array({kPaid}))}},
       8,
       3,
       "支付成功",
       {},
       true},
      {"never paid", {{200, reply(200, array({kUnpaid}))}}, 70, 20, "默认", {"支付结果确认中，请稍后在已购课程中查看"}, false},
      {"a refused read", {{200, reply(500, "[]")}}, 5, 1, "默认", {"支付结果确认中，请稍后在已购课程中查看"}, false},
      {"a failed read", {{503, "{}"}}, 5, 1, "默认", {"支付结果确认中，请稍后在已购课程中查看"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    ordersRead(c.answers);
    payToHost();
    // Requests add up over the cases, so the later check compares with this count and not with
    // zero.
    const std::size_t progress = sent("POST", kProgressPath).size();
    hostAnswers("paySuccess");
    // The first read goes out at once; on a loaded machine its answer may already be in here.
    if (page() == "支付") EXPECT_TRUE(loadingShown()) << "the never-ending panel while the server is asked";
    if (!c.unlocked) EXPECT_NE(page(), "支付成功") << "nothing is shown as paid before the server says so";
    run(c.wait);
    EXPECT_EQ(reads(), c.reads);
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_TRUE(loadingGoes());
    EXPECT_EQ(sent("POST", kProgressPath).size(), progress + (c.unlocked ? 1 : 0));
    if (c.unlocked) {
      EXPECT_EQ(sent("POST", kProgressPath).back().body, R"({"grade":20,"card":1})");
      EXPECT_TRUE(log.contains("Unlock grade: 20,card: 1"));
    } else {
      EXPECT_EQ(view()->OrderId, -1);
    }
    run(10);
    EXPECT_EQ(reads(), c.reads) << "no read after the end";
    for (auto* a : onTop<ViewCom::UI_Alert>()) a->Done->dispatchClick();
    // The cases share one open shop, and a paid one ends on the success page, so page and order id
    // are put back by hand.
    ui()->Page->setSelectedPage("默认");
    view()->OrderId = -1;
    frames(1);
  }
}

TEST_F(ShopResultTest, AnOrderConfirmedLaterShowsAsOwnedAtTheNextOpening) {
  ordersRead({{200, reply(200, array({kUnpaid}))}});
  payToHost();
  hostAnswers("paySuccess");
  run(70);
  EXPECT_EQ(alerts(), std::vector<std::string>{"支付结果确认中，请稍后在已购课程中查看"});
  ui()->Close->dispatchClick();
  frames(2);
  // The server has the payment only now, after the last read at 57 s; the next opening finds it
  // through its own read of the orders.
  orders({kPaid});
  openShop();
  EXPECT_EQ(item(1)->IsBuyed->selectedIndex(), 1);
}

TEST_F(ShopResultTest, CancelAndErrorShowTheFailurePageWithoutARead) {
  for (const char* answer : {"payCancel", "payError"}) {
    SCOPED_TRACE(answer);
    // The server would report the order as paid, so a read made here would find a payment to
    // confirm and could not pass as harmless.
    ordersRead({{200, reply(200, array({kPaid}))}});
    payToHost();
    hostAnswers(answer);
    run(5);
    EXPECT_EQ(page(), "支付失败");
    EXPECT_EQ(reads(), 0u);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(view()->OrderId, 41) << "retrying pays the same order";
    ui()->Close->dispatchClick();
    ui()->Page->setSelectedPage("默认");
    frames(1);
  }
}

TEST_F(ShopResultTest, ASecondResultDuringTheReadsIsIgnoredAndACloseStopsThem) {
  ordersRead({{200, reply(200, array({kUnpaid}))}});
  payToHost();
  hostAnswers("paySuccess");
  run(1);
  hostAnswers("payCancel");
  EXPECT_TRUE(log.contains("[ShoppingCourse] payment result 支付失败 ignored: the last one is being confirmed"));
  EXPECT_EQ(page(), "支付");
  run(3);
  // The clock stands at 1 + 3 = 4 s, past the second read at 3 s: the ignored cancel did not stop
  // the reads.
  EXPECT_EQ(reads(), 2u);
  ui()->Close->dispatchClick();
  frames(1);
  EXPECT_EQ(page(), "默认");
  EXPECT_EQ(view()->OrderId, -1);
  EXPECT_TRUE(loadingGoes());
  // Further reads would have been due at 6, 9 and 12 s, all within this wait.
  run(10);
  EXPECT_EQ(reads(), 2u) << "the reads stopped";
  EXPECT_TRUE(alerts().empty());
}

TEST_F(ShopResultTest, ClosingTheWindowStopsTheReads) {
  ordersRead({{200, reply(200, array({kUnpaid}))}});
  payToHost();
  hostAnswers("paySuccess");
  run(1);
  // Closed through the modules and not by its button, the window has to end the reads itself; only
  // the one at 0 s went out.
  modules().close<ShoppingCourseUI>(true);
  frames(2);
  EXPECT_TRUE(loadingGoes());
  run(10);
  EXPECT_EQ(reads(), 1u);
}

TEST_F(ShopResultTest, AResultWhileTheShopIsClosedChangesNothing) {
  ordersRead({{200, reply(200, array({kPaid}))}});
  payToHost();
  ui()->Page->setSelectedPage("默认");
  modules().close<ShoppingCourseUI>(true);
  frames(2);
  // The order was handed over and the server has it paid, so the closed window is the only reason
  // why nothing follows.
  hostAnswers("paySuccess");
  run(5);
  EXPECT_EQ(reads(), 0u);
  EXPECT_FALSE(loadingShown());
  EXPECT_TRUE(sent("POST", kProgressPath).empty());
}

TEST_F(ShopResultTest, ASuccessWithNoOrderHandedOverShowsTheFailurePage) {
  // The page is set by hand, without choosing or paying, so there is no order to confirm and even
  // a success has to end as a failure.
  ui()->Page->setSelectedPage("支付");
  hostAnswers("paySuccess");
  EXPECT_EQ(page(), "支付失败");
  EXPECT_FALSE(loadingShown());
  EXPECT_TRUE(sent("GET", kUserPath).empty());
}

TEST_F(ShopResultTest, AUserRecordThatNeverCallsBackHidesThePanelAfterItsBound) {
  ordersRead({{200, reply(200, array({kPaid}))}});
  // This replaces the good record from SetUp(). The success page needs only the paid order, while
  // the first card waits for the user record, so no progress request goes out.
  server->reply("GET", kUserPath, 200, reply(500, "{}"));
  payToHost();
  hostAnswers("paySuccess");
  run(5);
  EXPECT_EQ(page(), "支付成功");
  EXPECT_TRUE(loadingShown()) << "within the bound the panel waits";
  // 5 + 30 = 35 s after the host's answer, which is past the 30 s bound.
  run(30);
  EXPECT_TRUE(loadingGoes());
  EXPECT_TRUE(log.containsPart("[ShoppingCourse] the user record did not come within 30 s"));
  EXPECT_TRUE(sent("POST", kProgressPath).empty()) << "no card request";
}

TEST_F(ShopResultTest, ARefusedFirstCardAlertsAfterThePanelIsHidden) {
  struct Case {
    const char* name;
    Reply answer;
    const char* alert;
    const char* logged;
  } cases[] = {
      {"another code", {200, reply(403, "{}")}, "获取课程列表失败 403", "[ConnectSuccessed] UpdateCourseProgress Unknown Error, Code 403"},
      {"a refused request", {500, "{}"}, "获取课程列表失败 500", "[ConnectFailed] UpdateCourseProgress code 500 msg"},
      {"no answer", Reply::dropped(), "无法访问网络,请检查网络连接", "[ConnectFailed] UpdateCourseProgress code 0 msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    ordersRead({{200, reply(200, array({kPaid}))}});
    server->replySequence("POST", kProgressPath, {c.answer});
    payToHost();
    hostAnswers("paySuccess");
    // The alert is the last step of the chain: paid order, user record, then the refused card
    // request.
    ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }));
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_TRUE(log.containsPart(c.logged));
    EXPECT_TRUE(loadingGoes());
    for (auto* a : onTop<ViewCom::UI_Alert>()) a->Done->dispatchClick();
    // Leaves the success page, so the next case can pay again in the same open shop.
    ui()->SuccessFinishBtn->dispatchClick();
    frames(1);
  }
}

}  // namespace
