// The bought-courses panel of the user page against a scripted loopback
// server: no orders, every order listed (paid or not) with its grade, unit,
// prices and time (empty and unreadable times, the clock's zone pinned),
// the detail panel of a tapped order, the close and back key, and a
// refused or lost fetch keeping the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "hud/mine/BuyedCourseView.h"
#include "hud/mine/MineCmd.h"
#include "hud/mine/MineUI.h"
#include "platform/engine/Input.h"
#include "platform/engine/WallClock.h"
#include "ui/ViewCom/UI_Mine.h"
#include "ui/ViewCom/UI_YiGouMaimc.h"

namespace {

using namespace home_hub_test;
using Reply = LoopbackServer::Reply;
constexpr const char* kOrderPath = "/api/v1/course_order";

std::string order(int grade, int unit, int source, int deal, const std::string& createdAt, int payStatus = 1) {
  return R"({"id":1,"order_number":"NO)" + std::to_string(grade) + std::to_string(unit) +
         R"(","source_price":)" + std::to_string(source) + R"(,"deal_price":)" + std::to_string(deal) +
         R"(,"course":"c","grade":)" + std::to_string(grade) + R"(,"unit":)" + std::to_string(unit) +
         R"(,"remark":"课程)" + std::to_string(grade) + R"(","pay_status":)" + std::to_string(payStatus) +
         R"(,"created_at":")" + createdAt + R"("})";
}

class BoughtCoursesTest : public HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    engine::WallClock::pinUtcOffset(std::chrono::hours(8));
    logInLocally();
  }
  ViewCom::UI_YiGouKeCheng* open(const std::string& line) {
    const std::size_t before = log.count(line);
    modules().open<MineUI>();
    MineUI* w = modules().getModule<MineUI>();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(eng().runUntil([&] { return log.count(line) > before; })) << line;
    frames(1);
    m_page = w ? w->UI_Mine : nullptr;
    return m_page ? m_page->Shoppinged : nullptr;
  }
  ViewCom::UI_YiGouMaimc* row(ViewCom::UI_YiGouKeCheng* panel, int index) {
    return dynamic_cast<ViewCom::UI_YiGouMaimc*>(
        panel->BuyCourses->getChildAt(panel->BuyCourses->itemIndexToChildIndex(index)));
  }
  ViewCom::UI_Mine* m_page = nullptr;
};

TEST_F(BoughtCoursesTest, NoOrdersShowsTheEmptyPage) {
  server->reply("GET", kOrderPath, 200, reply(200, "[]"));
  ViewCom::UI_YiGouKeCheng* panel = open("data count: 0");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GouMaiZhuangTai->selectedPage(), "没有购买课程");
  EXPECT_EQ(panel->BuyCourses->numItems(), 0);
}

TEST_F(BoughtCoursesTest, EveryOrderIsListedWithItsTextsAndATappedOneFillsTheDetails) {
  server->reply("GET", kOrderPath, 200,
                reply(200, "[" + order(10, 0, 9900, 6900, "2024-03-05 14:07:00") + "," +
                               order(21, 3, 3000, 3000, "", 0) + "," + order(61, 2, 1000, 500, "yesterday", 0) + "]"));
  ViewCom::UI_YiGouKeCheng* panel = open("data count: 3");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GouMaiZhuangTai->selectedPage(), "已有购买课程");
  ASSERT_EQ(panel->BuyCourses->numItems(), 3) << "unpaid orders are listed too";
  struct Row {
    std::string grade, subject, price, cash, detail, time;
  };
  const std::vector<Row> rows{{"一年级(上)", "全部", "99.00", "69.00", "课程10", "2024/3/5 14:07:00"},
                              {"二年级(下)", "3单元", "30.00", "30.00", "课程21", ""},
                              {"六年级(下)", "2单元", "10.00", "5.00", "课程61", "0001/1/1 0:00:00"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ViewCom::UI_YiGouMaimc* r = row(panel, i);
    ASSERT_NE(r, nullptr);
    const Row& want = rows[static_cast<std::size_t>(i)];
    EXPECT_EQ(r->Grade->text(), want.grade);
    EXPECT_EQ(r->Subject->text(), want.subject);
    EXPECT_EQ(r->Price->text(), want.price);
    EXPECT_EQ(r->Cash->text(), want.cash);
    EXPECT_EQ(r->Detail->text(), want.detail);
    EXPECT_EQ(r->Time->text(), want.time);
    EXPECT_NE(r->Icons->Loader->texture(), nullptr) << "the grade's course picture";
  }

  struct Detail {
    int index;
    std::string subject, sale, time;
  };
  for (const Detail& d : std::vector<Detail>{{0, "0", "30.00", "2024/3/5 14:07:00"}, {1, "3", "0.00", ""}}) {
    SCOPED_TRACE(d.index);
    row(panel, d.index)->dispatchClick();
    frames(1);
    EXPECT_EQ(panel->XiangQingDanChuang->selectedPage(), "打开");
    auto* detail = panel->CourseDetailInfo;
    EXPECT_EQ(detail->Subject->text(), d.subject);
    EXPECT_EQ(detail->Sale->text(), d.sale);
    EXPECT_EQ(detail->Time->text(), d.time);
    EXPECT_EQ(detail->Num->text(), d.index == 0 ? "NO100" : "NO213");
  }
  panel->CourseDetailInfo->Close->dispatchClick();
  EXPECT_EQ(panel->XiangQingDanChuang->selectedPage(), "关闭");
}

TEST_F(BoughtCoursesTest, TheCloseAndTheBackKeyReturnToTheMainPage) {
  server->reply("GET", kOrderPath, 200, reply(200, "[]"));
  ViewCom::UI_YiGouKeCheng* panel = open("data count: 0");
  ASSERT_NE(panel, nullptr);
  m_page->BuyedBtn->dispatchClick();
  EXPECT_EQ(m_page->c1->selectedPage(), "已购课程") << "the package's link";
  panel->Close->dispatchClick();
  EXPECT_EQ(m_page->c1->selectedIndex(), 0);
  m_page->BuyedBtn->dispatchClick();
  eng().input().press(engine::Key::Escape);
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(1);
  EXPECT_EQ(m_page->c1->selectedIndex(), 0);
  EXPECT_NE(modules().getModule<MineUI>(), nullptr) << "the latest handler only returns to the main page";
}

TEST_F(BoughtCoursesTest, ARefusedOrLostFetchKeepsTheList) {
  server->reply("GET", kOrderPath, 200, reply(200, "[" + order(10, 0, 9900, 6900, "") + "]"));
  ASSERT_NE(open("data count: 1"), nullptr);
  modules().close<MineUI>(true);
  frames(1);
  struct Case {
    const char* what;
    Reply answer;
    std::string line;
    bool alert;
    std::string text;
  };
  const std::vector<Case> cases{
      {"refused", Reply(200, reply(500, "[]")), "[ConnectSuccessed] GetCourseOrder Unknown Error, code 500 msg m", true,
       "获取订单失败 500"},
      {"lost", Reply::dropped(), "[ConnectFailed] GetCourseOrder code 0 msg response is null", false,
       "无法访问网络,请检查网络连接"},
      {"unavailable", Reply(503), "[ConnectFailed] GetCourseOrder code 503 msg Service Unavailable", false,
       "获取订单失败 503"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server->replySequence("GET", kOrderPath, {c.answer});
    ViewCom::UI_YiGouKeCheng* panel = open(c.line);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(MineCmd::inst().model()->courseOrderVos.size(), 1u);
    EXPECT_EQ(panel->BuyCourses->numItems(), 1);
    if (c.alert) EXPECT_FALSE(alerts().empty()) << "an alert";
    else EXPECT_TRUE(eng().runUntil([&] { return !toasts().empty() && toasts().back() == c.text; })) << c.text;
    if (c.alert) EXPECT_NE(std::find(alerts().begin(), alerts().end(), c.text), alerts().end());
    modules().close<MineUI>(true);
    frames(1);
  }
}

}  // namespace
