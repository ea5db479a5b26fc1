// The development backend's course progress, scores and shop, through the
// game's request classes; and the state kept across a restart.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "DevServerFixture.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/catalogue/GetCourseOrderRequest.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"
#include "server/api/catalogue/GetCourseSKURequest.h"
#include "server/api/catalogue/GetCourseScoreRequest.h"
#include "server/api/catalogue/GetRankRequest.h"
#include "server/api/catalogue/GetRankSettingRequest.h"
#include "server/api/catalogue/UpdateCourseOrderRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseScoreRequest.h"
#include "server/api/catalogue/UpdatePayWithAliRequest.h"
#include "server/api/catalogue/UpdatePayWithWXRequest.h"

namespace {

using namespace devtest;
using namespace Vesk::API;

using DevServerCourseTest = DevServerTest;

/// (card, total_star) of each record, in the reply's order.
std::vector<std::pair<int, int>> cardsOf(const GetCourseProgressResponse& reply) {
  // A vector of pairs lets a test compare a whole reply with one literal, so a missing, extra or
  // misplaced record fails the same check.
  std::vector<std::pair<int, int>> cards;
  for (const auto& p : reply.data) cards.emplace_back(p.card, p.total_star);
  return cards;
}

TEST_F(DevServerCourseTest, ProgressAndScoresAreWrittenAndReadBack) {
  startServer();
  login();
  EXPECT_TRUE(send<GetCourseProgressRequest>(10).reply.data.empty());

  // Card 2 is unlocked before card 1, so the later comparison with {1, 9}, {2, 0} can tell card
  // order from the order of writing.
  auto unlocked = send<UpdateCourseProgressRequest>(10, 2);
  EXPECT_EQ(unlocked.reply.code, 200);
  EXPECT_EQ(unlocked.reply.data.card, 2);
  EXPECT_EQ(unlocked.reply.data.total_star, 0);
  EXPECT_EQ(send<UpdateCourseProgressRequest>(10, 1).reply.code, 200);
  // Scores of 7, 4 and 9 on one card give totals of 7, 7 and 9: the record holds the maximum,
  // neither the last score nor the sum of 20.
  EXPECT_EQ(send<UpdateCourseScoreRequest>(10, 1, 7).reply.data.total_star, 7);
  EXPECT_EQ(send<UpdateCourseScoreRequest>(10, 1, 4).reply.data.total_star, 7) << "the best score stays";
  EXPECT_EQ(send<UpdateCourseScoreRequest>(10, 1, 9).reply.data.total_star, 9);
  // Card 3 of grade 11 was not unlocked before this, so the score itself creates the record that
  // is read back below as {3, 2}.
  EXPECT_EQ(send<UpdateCourseScoreRequest>(11, 3, 2).reply.code, 200) << "another grade";
  // Unlocking again keeps the score.
  EXPECT_EQ(send<UpdateCourseProgressRequest>(10, 1).reply.data.total_star, 9);

  auto progress = send<GetCourseProgressRequest>(10).reply;
  EXPECT_EQ(progress.code, 200);
  EXPECT_EQ(cardsOf(progress), (std::vector<std::pair<int, int>>{{1, 9}, {2, 0}})) << "in card order";
  const int userId = send<GetUserInfoRequest>().reply.data.id;
  for (const auto& p : progress.data) {
    EXPECT_EQ(p.app_user_id, userId);
    EXPECT_EQ(p.grade, 10);
  }
  EXPECT_EQ(send<GetCourseScoreRequest>(10, 1).reply.data.star, 9);
  // Card 5 has no record in grade 10; asking for its score answers 0 stars.
  EXPECT_EQ(send<GetCourseScoreRequest>(10, 5).reply.data.star, 0);
  EXPECT_EQ(cardsOf(send<GetCourseProgressRequest>(11).reply), (std::vector<std::pair<int, int>>{{3, 2}}));

  // Refusals arrive in the reply's own code. Card 0 and a negative score are both refused, while
  // card 1 with the same kind of request was accepted above.
  EXPECT_EQ(send<UpdateCourseScoreRequest>(10, 0, 1).reply.code, 40001);
  EXPECT_EQ(send<UpdateCourseScoreRequest>(10, 1, -1).reply.code, 40001);

  // Another child sees none of it.
  login("13900000009");
  // The grade asked for is the one that holds two records for the first account, so an empty list
  // shows that records are kept by account.
  EXPECT_TRUE(send<GetCourseProgressRequest>(10).reply.data.empty());
}

TEST_F(DevServerCourseTest, AnOrderPaidAddsTheCourse) {
  startServer();
  login();
  auto prices = send<GetCourseSKURequest>().reply.data;
  // Seven products on sale for grade 10, six for grade 11 and one disabled make fourteen. The
  // assertion also guards the index on the next line.
  ASSERT_EQ(prices.size(), 14u);
  EXPECT_EQ(prices[0].activity_price, 4900);

  auto order = send<UpdateCourseOrderRequest>(10, 1, "shop");
  ASSERT_EQ(order.reply.code, 200);
  const int orderId = order.reply.data.order_id;
  // With the default options the payment request settles the order at once: the second method is
  // refused right after it and the course is already in the list.
  auto wx = send<UpdatePayWithWXRequest>(orderId).reply;
  EXPECT_EQ(wx.code, 200);
  EXPECT_EQ(wx.data.package, "Sign=WXPay");
  EXPECT_EQ(send<UpdatePayWithAliRequest>(orderId).reply.code, 40001) << "paid already";
  // An entry of course_list is {grade, unit}, the same pair the order was made with.
  EXPECT_EQ(send<GetUserInfoRequest>().reply.data.course_list, (std::vector<std::vector<int>>{{10, 1}}));

  auto orders = send<GetCourseOrderRequest>().reply.data;
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].id, orderId);
  EXPECT_EQ(orders[0].deal_price, 4900);
  EXPECT_EQ(orders[0].pay_type, 1);
  EXPECT_EQ(orders[0].pay_status, 1);
  EXPECT_EQ(orders[0].remark, "shop");
  // An exact time can be expected here only because the backend does not stamp orders with the
  // real time of the run.
  EXPECT_EQ(orders[0].created_at, "2026-01-01 00:00:00");

  // The codes separate two kinds of refusal: 40001 when the account's state forbids the call,
  // 40401 when the product or order cannot be had or found.
  EXPECT_EQ(send<UpdateCourseOrderRequest>(10, 1, std::nullopt).reply.code, 40001) << "bought already";
  EXPECT_EQ(send<UpdateCourseOrderRequest>(11, 1, std::nullopt).reply.code, 40401) << "not on sale";
  EXPECT_EQ(send<UpdateCourseOrderRequest>(12, 1, std::nullopt).reply.code, 40401) << "no such course";
  EXPECT_EQ(send<UpdatePayWithAliRequest>(orderId + 1000).reply.code, 40401);
  // Owning unit 1 does not block unit 2 of the same grade; the check for a repeated purchase goes
  // by unit.
  auto second = send<UpdateCourseOrderRequest>(10, 2, std::nullopt).reply.data.order_id;
  EXPECT_EQ(send<UpdatePayWithAliRequest>(second).reply.data.orderString, "dev-alipay-order");
}

TEST_F(DevServerCourseTest, TheSampleShopSellsTwoGradesWholeOrByUnitAndTheRankingHasFourLevels) {
  startServer();
  login();
  // The shop prices an order at activity_price, or at source_price when that
  // is 0: a 0 in the sample would show one price and charge another.
  std::map<int, std::set<int>> unitsOnSale;
  // Compared below as a whole map, so a disabled product in another grade would add a key and fail
  // the test.
  std::map<int, int> disabledUnits;
  std::set<std::pair<int, std::string>> remarks;
  for (const SKUVo& p : send<GetCourseSKURequest>().reply.data) {
    // Adds the product's remark to each failure inside this pass of the loop, since most of the
    // checks do not name the product.
    SCOPED_TRACE(p.remark);
    EXPECT_GT(p.activity_price, 0);
    EXPECT_FALSE(p.remark.empty());
    // The second member of insert's result is false for a pair already present. The grade is part
    // of the key, so two grades may share a remark.
    EXPECT_TRUE(remarks.insert({p.grade, p.remark}).second) << "a grade's remarks tell its products apart";
    EXPECT_TRUE(p.unit >= 0 && p.unit <= 6);
    if (p.is_enable) unitsOnSale[p.grade].insert(p.unit);
    else ++disabledUnits[p.grade];
  }
  EXPECT_EQ(unitsOnSale[10], (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "the sample course's grade: a whole term, six units";
  EXPECT_EQ(unitsOnSale[11], (std::set<int>{0, 2, 3, 4, 5, 6}));
  EXPECT_EQ(disabledUnits, (std::map<int, int>{{11, 1}})) << "one unit not on sale";

  auto levels = send<GetRankSettingRequest>().reply.data;
  ASSERT_EQ(levels.size(), 4u);
  // Starts at 1 because each level is compared with the one before it; two levels with equal stars
  // fail too.
  for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i].star, levels[i - 1].star) << "rising stars";
  EXPECT_EQ(levels[0].star, 0) << "every child has a level";
  for (int region : {0, 110100, 310100}) EXPECT_EQ(send<GetRankRequest>(region, 10).reply.data.size(), 4u) << region;
}

TEST_F(DevServerCourseTest, LeftUnpaidAnOrderIsPaidOnlyWhenTheTestConfirmsIt) {
  startServer([](devserver::Options& o) { o.leaveUnpaid = true; });
  login();
  const int orderId = send<UpdateCourseOrderRequest>(10, 0, "一年级上册·整学期").reply.data.order_id;
  const int neverPaid = send<UpdateCourseOrderRequest>(10, 3, "一年级上册·第三单元").reply.data.order_id;
  // Fetches the list anew on each call, so a check sees the order's present state. An unknown id
  // records a failure and yields an empty order; ASSERT macros cannot be used in a lambda that
  // returns a value.
  auto orderOf = [&](int id) {
    for (const auto& o : send<GetCourseOrderRequest>().reply.data)
      if (o.id == id) return o;
    ADD_FAILURE() << "no order " << id;
    return CourseOrderVo{};
  };
  EXPECT_EQ(orderOf(orderId).deal_price, 19900);

  EXPECT_EQ(send<UpdatePayWithWXRequest>(orderId).reply.data.package, "Sign=WXPay") << "the payment record as before";
  EXPECT_EQ(orderOf(orderId).pay_status, 0) << "not paid until confirmed";
  EXPECT_TRUE(send<GetUserInfoRequest>().reply.data.course_list.empty());
  EXPECT_EQ(send<UpdatePayWithAliRequest>(orderId).reply.code, 200) << "an unpaid order can be paid another way";

  // Confirmation succeeds once, and only after a payment request: an order without one, an unknown
  // id and an order already confirmed all give false.
  EXPECT_FALSE(server->markOrderPaid(neverPaid)) << "no payment was started for it";
  EXPECT_FALSE(server->markOrderPaid(orderId + 1000));
  EXPECT_TRUE(server->markOrderPaid(orderId));
  EXPECT_FALSE(server->markOrderPaid(orderId)) << "confirmed once";
  auto paid = orderOf(orderId);
  EXPECT_EQ(paid.pay_status, 1);
  EXPECT_EQ(paid.pay_type, 2) << "the method asked for last";
  EXPECT_EQ(paid.pay_des, "支付宝支付");
  EXPECT_EQ(send<GetUserInfoRequest>().reply.data.course_list, (std::vector<std::vector<int>>{{10, 0}}));
  EXPECT_EQ(send<UpdatePayWithWXRequest>(orderId).reply.code, 40001) << "paid already";
  EXPECT_EQ(orderOf(neverPaid).pay_status, 0);
}

TEST_F(DevServerCourseTest, ASavedStateOutlivesARestartWithoutPlainTokens) {
  startServer([](devserver::Options& o) { o.saveState = true; });
  const auto session = login();
  send<UpdateCourseScoreRequest>(10, 1, 5);
  // Destroys the first backend before the file is examined, so what is read is what that run left
  // behind.
  server.reset();

  const std::string file = data / "state.json";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode; 0600 leaves reading and writing to the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::stringstream text;
  // A file that could not be opened would leave the text empty and let both searches pass, so the
  // check that it exists has to come first.
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str().find(session.data.access_token), std::string::npos);
  EXPECT_EQ(text.str().find(session.data.refresh_token), std::string::npos);

  // There is no second login: the next request carries the token from the first run, and gets its
  // records only if the restarted backend still knows it.
  startServer([](devserver::Options& o) { o.saveState = true; });
  EXPECT_EQ(cardsOf(send<GetCourseProgressRequest>(10).reply), (std::vector<std::pair<int, int>>{{1, 5}}))
      << "the token and the progress were kept";
}

}  // namespace
