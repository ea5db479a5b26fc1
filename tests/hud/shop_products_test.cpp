// The course shop's products: which records the two lists take and in what
// order, what the screen shows before and after a product is tapped, how
// the unit buttons follow list positions, and what the account already
// owns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"

namespace {

using namespace shop_test;

// The helpers turn the open shop into plain strings and lists, so a test can compare a whole
// screen with one expected value. They read the view and its model afresh at each call and keep
// nothing, so they need a successful openShop() first.
class ShopProductsTest : public ShopFixture {
 protected:
  // Only remarks are compared, so records need different remarks for a wrong order to show: 三上甲,
  // 三上乙 and 三上丙 differ in nothing else but their ids.
  std::vector<std::string> gradeList() {
    std::vector<std::string> remarks;
    for (const auto& s : view()->model()->GradeSKUVos) remarks.push_back(s.remark);
    return remarks;
  }
  std::vector<std::string> unitList() {
    std::vector<std::string> remarks;
    for (const auto& s : view()->model()->UnitySKUVos) remarks.push_back(s.remark);
    return remarks;
  }
  /// Per position: visible, touchable, greyed, tick shown, list price, price charged.
  std::string position(int n) {
    // Four state letters, then two prices: "VT-- 33.00/18.00" is visible, touchable, not greyed
    // and unticked. The tick is a child of its own, so "--GK" is a hidden, greyed button whose
    // tick still shows.
    gui::UIObject* b = unity(n);
    gui::UIObject* tick = ui()->getChild("gougroup" + std::to_string(n));
    return core::format("{0}{1}{2}{3} {4}/{5}", b->visible() ? "V" : "-", b->touchable() ? "T" : "-",
                        b->grayed() ? "G" : "-", tick->visible() ? "K" : "-", text("SP" + std::to_string(n)),
                        text("CP" + std::to_string(n)));
  }
  std::vector<std::string> positions() {
    std::vector<std::string> all;
    for (int n = 1; n <= 6; ++n) all.push_back(position(n));
    return all;
  }
  std::vector<std::string> amounts() {
    std::vector<std::string> all;
    // Expected lists follow this order of names: SPAll is sixth, which is why 199.00 stands sixth
    // once a product is chosen.
    for (const char* name : {"Cash1", "CashFinaly", "CashFinaly1", "CashSuccess", "CashFail", "SPAll", "CPAll"})
      all.push_back(text(name));
    return all;
  }
  // The first match wins, and -1 means not listed. tapProduct() hands the result straight to
  // item(), so a test must name a remark that is in the grade list.
  int indexOf(const std::string& remark) {
    const auto list = gradeList();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == remark) return static_cast<int>(i);
    return -1;
  }
  void tapProduct(const std::string& remark) {
    // The model's grade list and the items of BuyCourses share their order, so an index into the
    // one picks the right item of the other.
    item(indexOf(remark))->dispatchClick();
    frames(1);
  }
};

// Records 2, 4 and 5 are disabled. The grade list takes whole terms (unit 0) and enabled first
// units; the unit list takes enabled records with a unit above 0. Record 3 (unit 1) is therefore
// in both, record 8 (unit 2) only in the unit list, and records 4 and 5 in neither.
TEST_F(ShopProductsTest, TheListsTakeTheirRecordsSortedByGradeThenHigherUnitFirstAndEqualOnesInServerOrder) {
  products({sku(1, 20, 0, "二上整学期", 100, 90), sku(2, 10, 0, "一上整学期", 100, 90, false),
            sku(3, 10, 1, "一上第一单元", 10, 9), sku(4, 10, 2, "一上第二单元", 10, 9, false),
            sku(5, 11, 1, "一下第一单元", 10, 9, false), sku(6, 30, 0, "三上甲", 100, 90),
            sku(7, 30, 0, "三上乙", 100, 90), sku(8, 20, 2, "二上第二单元", 10, 9), sku(9, 30, 0, "三上丙", 100, 90)});
  openShop();
  // Grade 10 comes first, its unit 1 before its unit 0, then grade 20, then the three equal
  // records of grade 30 as sent: 6, 7, 9. A sort that is not stable could swap those three.
  EXPECT_EQ(gradeList(), (std::vector<std::string>{"一上第一单元", "一上整学期", "二上整学期", "三上甲", "三上乙", "三上丙"}))
      << "a disabled whole term is listed, a disabled unit 1 is not";
  EXPECT_EQ(unitList(), (std::vector<std::string>{"一上第一单元", "二上第二单元"}));
  EXPECT_TRUE(log.contains("data count: 9"));
  EXPECT_TRUE(log.contains("disable count: 3"));
  ASSERT_EQ(ui()->BuyCourses->numItems(), 6);
  // Item 1 is record 2, one of the disabled ones: its 100 fen read 1.00 and its 90 fen read 0.9,
  // without a trailing zero.
  EXPECT_EQ(item(1)->Grade->text(), "一上整学期");
  EXPECT_EQ(item(1)->Price->text(), "1.00");
  EXPECT_EQ(item(1)->Cash->text(), "0.9") << "fen shown as yuan: .00 only for whole yuan";
  EXPECT_EQ(item(1)->IsTest->selectedIndex(), 0);
  EXPECT_EQ(item(1)->IsBuyed->selectedIndex(), 0);
  EXPECT_TRUE(item(1)->touchable()) << "a disabled whole term can still be bought";
}

TEST_F(ShopProductsTest, BeforeAnyTapEveryAmountIsZeroTheWholeTermIsShownAndNoUnitCanBeTouchedAlsoAtTheNextOpening) {
  products(gradeTwenty());
  // The second pass gets the same records, so an amount or a choice kept from the first would show
  // up in these checks.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    openShop();
    EXPECT_EQ(amounts(), std::vector<std::string>(7, "0.00"));
    EXPECT_EQ(text("UnityInfo"), "整学期");
    for (int n = 1; n <= 6; ++n) {
      EXPECT_TRUE(unity(n)->visible()) << n;
      EXPECT_FALSE(unity(n)->touchable()) << n;
    }
    EXPECT_EQ(view()->CurSku, std::nullopt);
    // Choose something, then leave: the next opening starts with nothing chosen.
    tapProduct("二年级上册");
    EXPECT_EQ(text("Cash1"), "99.00");
    ui()->Close->dispatchClick();
    frames(2);
    // The window has to be gone here, or the second pass would say nothing about a fresh opening.
    ASSERT_EQ(ui(), nullptr);
  }
}

TEST_F(ShopProductsTest, UnitButtonsFollowListPositionsAndOnlyTheFirstUnitNotOwnedIsOffered) {
  products(gradeTwenty());
  openShop();
  tapProduct("二年级上册");
  EXPECT_EQ(ui()->YanZheng->selectedPage(), "打开");
  EXPECT_EQ(positions(), (std::vector<std::string>{"VT-- 33.00/18.00", "V-G- 31.00/16.00", "V-G- 32.00/17.00",
                                                   "V-G- 34.00/19.00", "V-G- 35.00/20.00", "V-G- 36.00/21.00"}))
      << "position 1 is the first unit record (unit 3), not unit 1";
  // Until a unit is picked the amounts are the whole term's: the price charged, 99.00, everywhere
  // but in SPAll, which has the list price.
  EXPECT_EQ(amounts(), (std::vector<std::string>{"99.00", "99.00", "99.00", "99.00", "99.00", "199.00", "99.00"}));
  EXPECT_EQ(text("UnityInfo"), "整学期");
  EXPECT_TRUE(ui()->AllUnityBtn->selected());
  EXPECT_EQ(text("Grade"), "二年级上册");
  EXPECT_EQ(view()->CurSku->remark, "二年级上册");

  unity(1)->dispatchClick();
  frames(1);
  // The label and the model's unit both count positions, so pressing position 1 gives 1 although
  // CurSku becomes the record of unit 3, priced 18.00.
  EXPECT_EQ(text("UnityInfo"), "1单元");
  EXPECT_EQ(text("Cash1"), "18.00");
  EXPECT_EQ(view()->model()->unit, 1);
  EXPECT_EQ(view()->CurSku->remark, "二上第三单元");
  EXPECT_FALSE(ui()->AllUnityBtn->selected());

  // Going back to the whole term has to undo the unit choice in full: the model's unit returns to
  // 0 and the price from 18.00 to 99.00.
  ui()->AllUnityBtn->dispatchClick();
  frames(1);
  EXPECT_EQ(text("UnityInfo"), "整学期");
  EXPECT_EQ(text("Cash1"), "99.00");
  EXPECT_EQ(view()->model()->unit, 0);
}

TEST_F(ShopProductsTest, FewerUnitsLeaveTheLastPositionsAsTheyWereAndMoreThanSixShowTheFirstSix) {
  std::vector<std::string> records = gradeTwenty();
  for (const auto& r : {sku(20, 30, 0, "三上整学期", 9000, 8000), sku(21, 30, 1, "三上一", 1000, 500),
                        sku(22, 30, 2, "三上二", 1100, 600), sku(23, 30, 3, "三上三", 1200, 700)})
    records.push_back(r);
  records.push_back(sku(30, 40, 0, "四上整学期", 9000, 8000));
  // Unit u has a list price of 100u fen and is charged at 50u, so unit 1 reads 1.00/0.5 and unit 2
  // reads 2.00/1.00. Unit 7 would read 7.00/3.5, which no position shows.
  for (int u = 1; u <= 7; ++u) records.push_back(sku(30 + u, 40, u, "四上" + std::to_string(u), 100 * u, 50 * u));
  products(records);
  openShop();
  struct Case {
    const char* product;
    std::vector<std::string> shown;
  } cases[] = {
      {"二年级上册", {"VT-- 33.00/18.00", "V-G- 31.00/16.00", "V-G- 32.00/17.00", "V-G- 34.00/19.00",
                      "V-G- 35.00/20.00", "V-G- 36.00/21.00"}},
      // Positions 4 to 6 keep the grey state and prices the six-unit grade left.
      {"三上整学期", {"VT-- 10.00/5.00", "V-G- 11.00/6.00", "V-G- 12.00/7.00", "V-G- 34.00/19.00",
                      "V-G- 35.00/20.00", "V-G- 36.00/21.00"}},
      {"四上整学期", {"VT-- 1.00/0.5", "V-G- 2.00/1.00", "V-G- 3.00/1.5", "V-G- 4.00/2.00", "V-G- 5.00/2.5",
                      "V-G- 6.00/3.00"}},
  };
  // The taps share one opening and their order matters: the three-unit grade has to follow the
  // six-unit one, whose values it leaves in positions 4 to 6. The seven-unit grade then overwrites
  // all six.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    tapProduct(c.product);
    EXPECT_EQ(positions(), c.shown);
  }
}

TEST_F(ShopProductsTest, WhatTheAccountOwnsIsShownAndCannotBeBoughtAgain) {
  struct Case {
    const char* name;
    LoopbackServer::Reply orders;
    int itemPage;                    // IsBuyed of the grade's whole term
    std::vector<std::string> shown;  // the positions after tapping the whole term (when it can be tapped)
    // Its first character is also the position to press, so it must be a single digit. It is null
    // where itemPage is 1, since no unit is pressed then.
    const char* offered;             // UnityInfo after a unit button
    const char* logged;
  };
  const std::string term = order(1, 20, 0, "二年级上册", 9900, 1);
  const std::string firstUnit = order(2, 20, 3, "二上第三单元", 1800, 1);
  // Same product and price as the paid term, with 0 in place of the last 1, so the payment state
  // alone makes the difference.
  const std::string unpaid = order(3, 20, 0, "二年级上册", 9900, 0);
  const Case cases[] = {
      {"a paid whole term owns the term and its units", {200, reply(200, array({term}))}, 1, {}, nullptr, nullptr},
      {"a paid unit is ticked and the next position is offered", {200, reply(200, array({firstUnit}))}, 0,
       {"--GK 33.00/18.00", "VT-- 31.00/16.00", "V-G- 32.00/17.00", "V-G- 34.00/19.00", "V-G- 35.00/20.00",
        "V-G- 36.00/21.00"},
       "2单元", nullptr},
      {"an unpaid order owns nothing", {200, reply(200, array({unpaid}))}, 0,
       {"VT-- 33.00/18.00", "V-G- 31.00/16.00", "V-G- 32.00/17.00", "V-G- 34.00/19.00", "V-G- 35.00/20.00",
        "V-G- 36.00/21.00"},
       "1单元", nullptr},
      {"a refused read owns nothing", {200, reply(500, "[]")}, 0,
       {"VT-- 33.00/18.00", "V-G- 31.00/16.00", "V-G- 32.00/17.00", "V-G- 34.00/19.00", "V-G- 35.00/20.00",
        "V-G- 36.00/21.00"},
       "1单元", "[ConnectSuccessed] GetCourseOrder Unknown Error, code 500 msg m"},
  };
  products(gradeTwenty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Ownership is read while the shop opens, so the answer must be in place before openShop().
    server->replySequence("GET", kOrderPath, {c.orders});
    openShop();
    EXPECT_EQ(item(0)->IsBuyed->selectedIndex(), c.itemPage);
    EXPECT_EQ(item(0)->touchable(), c.itemPage == 0);
    if (c.logged) EXPECT_TRUE(log.contains(c.logged));
    EXPECT_TRUE(alerts().empty()) << "the ownership read alerts nothing";
    if (c.itemPage == 0) {
      tapProduct("二年级上册");
      EXPECT_EQ(positions(), c.shown);
      // For "2单元", '2' - '0' gives 2: position 2 is the one on offer once position 1 is owned.
      unity(c.offered[0] - '0')->dispatchClick();
      frames(1);
      EXPECT_EQ(text("UnityInfo"), c.offered);
    } else {
      item(0)->dispatchClick();
      frames(1);
      EXPECT_EQ(view()->model()->CurrentSKU, std::nullopt) << "an owned product cannot be chosen";
    }
    ui()->Close->dispatchClick();
    frames(2);
  }
}

TEST_F(ShopProductsTest, EveryUnitOwnedLeavesNoUnitToChoose) {
  std::vector<std::string> paid;
  const auto records = gradeTwenty();
  const char* remarks[] = {"二上第三单元", "二上第一单元", "二上第二单元", "二上第四单元", "二上第五单元", "二上第六单元"};
  // The six orders share their third argument and price; only the id and the remark tell them
  // apart, and still each has to mark its own unit as owned.
  for (int i = 0; i < 6; ++i) paid.push_back(order(10 + i, 20, 1, remarks[i], 100, 1));
  products(records);
  orders(paid);
  openShop();
  tapProduct("二年级上册");
  // No position is left to offer, so each button gives way to its tick and the choice stays on the
  // whole term, unit 0.
  for (int n = 1; n <= 6; ++n) {
    EXPECT_FALSE(unity(n)->visible()) << n;
    EXPECT_TRUE(ui()->getChild("gougroup" + std::to_string(n))->visible()) << n;
  }
  EXPECT_EQ(view()->model()->unit, 0);
  EXPECT_EQ(text("UnityInfo"), "整学期");
}

// An HTTP 200 whose body has code 403 ends in the ConnectSuccessed line, an HTTP 500 in
// ConnectFailed with 500, and a dropped connection in ConnectFailed with 0. Only the last one
// alerts with the network text instead of a code.
TEST_F(ShopProductsTest, AFailedProductRequestAlertsAndLogsWithTheCodeOrTheNetworkText) {
  struct Case {
    const char* name;
    LoopbackServer::Reply answer;
    const char* alert;
    const char* logged;
  } cases[] = {
      {"another code", {200, reply(403, "[]")}, "获取课程列表失败 403", "[ConnectSuccessed] GetCourseSKU Unknown Error, Code 403"},
      {"a refused request", {500, "{}"}, "获取课程列表失败 500", "[ConnectFailed] GetCourseSKU code 500 msg"},
      {"no answer", LoopbackServer::Reply::dropped(), "无法访问网络,请检查网络连接", "[ConnectFailed] GetCourseSKU code 0 msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    server->replySequence("GET", kSkuPath, {c.answer});
    // No products will arrive in these cases, so the opening waits for the alert instead.
    openShop([&] { return !alerts().empty(); });
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_TRUE(log.containsPart(c.logged));
    EXPECT_EQ(ui()->BuyCourses->numItems(), 0) << "the lists stay as they were: empty";
    // Alerts are dismissed before the next case, because alerts() is compared with a list of
    // exactly one.
    for (auto* a : onTop<ViewCom::UI_Alert>()) a->Done->dispatchClick();
    ui()->Close->dispatchClick();
    frames(2);
  }
}

}  // namespace
