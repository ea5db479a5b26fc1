// The region tree and the user's addresses (AddressMgr) and the province
// and city choice over that tree (SelectCityPopup), against a loopback
// server.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hud/HomeHubFixture.h"
#include "hud/address/SelectCityPopup.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "server/address/AddressMgr.h"
#include "ui/ViewCom/UI_CItyItem.h"
#include "ui/ViewCom/UI_SelectCityPopup.h"

namespace {

using home_hub_test::reply;
using CityVo = Vesk::API::CityVo;
using AddressVo = Vesk::API::AddressVo;

constexpr const char* kCityPath = "/api/v1/region/city";
constexpr int kNoCity = -1;   // what the tests record when the popup reports no city
constexpr const char* kAddressPath = "/api/v1/address";

// Builds one record as raw JSON. The name is inserted without escaping, so it must not contain
// quotes or backslashes.
std::string region(int id, const std::string& name, int level, int parent) {
  return R"({"id":)" + std::to_string(id) + R"(,"region":")" + name + R"(","city_code":"c","level":)" +
         std::to_string(level) + R"(,"parent_id":)" + std::to_string(parent) + "}";
}

/// Provinces 1 and 2 (3 has no cities), cities 11, 12 (of 1) and 21 (of 2),
/// district 111 (of 11).
std::string regionList() {
  // The records are deliberately not grouped: city 12 of province 1 comes after province 2 and its
  // city, so a builder that relied on neighbouring records would lose it.
  return R"({"data_list":[)" + region(1, "浙江", 1, 0) + "," + region(11, "杭州", 2, 1) + "," +
         region(111, "西湖区", 3, 11) + "," + region(2, "江苏", 1, 0) + "," + region(21, "南京", 2, 2) + "," +
         region(12, "宁波", 2, 1) + "," + region(3, "台湾", 1, 0) + "]}";
}

// Reduces records to their ids in the same order, so a comparison checks order as well as content.
std::vector<int> ids(const std::vector<CityVo>& records) {
  std::vector<int> out;
  for (const CityVo& r : records) out.push_back(r.id);
  return out;
}

class AddressTest : public home_hub_test::HomeHubFixture {
 protected:
  AddressMgr& mgr() { return AddressMgr::Instance(); }
  /// Asks for the tree and runs until the callback ran (or `frames` passed).
  bool askTree(int* calls) {
    const std::size_t before = server->requestCount(kCityPath);
    mgr().GetAddressInfo([calls] { ++*calls; });
    // With the tree already built the callback has run inside the call and no request went out, so
    // there is nothing to wait for.
    if (server->requestCount(kCityPath) == before && *calls > 0) return true;
    // An alert or toast ends the wait too, so true does not prove success; callers check the call
    // count as well.
    return eng().runUntil([&] { return *calls > 0 || !alerts().empty() || !toasts().empty(); }, 300);
  }
};

TEST_F(AddressTest, TheTreeIsBuiltFromTheListAndFetchedOncePerRun) {
  server->reply("GET", kCityPath, 200, reply(200, regionList()));
  int calls = 0;
  ASSERT_TRUE(askTree(&calls));
  EXPECT_EQ(calls, 1);
  // Seven records: three provinces, three cities and one district.
  EXPECT_TRUE(log.contains("city data count：7"));
  EXPECT_EQ(ids(mgr().Provinces), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ids(mgr().Citys[1]), (std::vector<int>{11, 12}));
  EXPECT_EQ(ids(mgr().Citys[2]), (std::vector<int>{21}));
  // at() needs the key to exist, so this checks that a province without cities still has an empty
  // entry; [] could add one and hide its absence.
  EXPECT_TRUE(mgr().Citys.at(3).empty());
  EXPECT_EQ(ids(mgr().Blocks[11]), (std::vector<int>{111}));
  EXPECT_TRUE(mgr().Blocks.at(21).empty());
  EXPECT_TRUE(mgr().Blocks.at(12).empty());

  // Built: the callback runs at once, without a request.
  int again = 0;
  mgr().GetAddressInfo([&] { ++again; });
  EXPECT_EQ(again, 1);
  // Gives a stray request time to reach the server before the count is checked.
  frames(5);
  EXPECT_EQ(server->requestCount(kCityPath), 1u);
}

TEST_F(AddressTest, AFailedRegionFetchLeavesTheTreeEmptyAndTheNextAskTriesAgain) {
  struct Case {
    const char* name;
    LoopbackServer::Reply answer;
    std::optional<std::string> alert, toast;
    const char* logged;
  };
  // The first case is an HTTP 200 whose body carries code 500 and ends in an alert; the second
  // fails at HTTP level with 404 and ends in a toast.
  const Case cases[] = {
      {"refused",
       {200, reply(500, "null")},
       "获取地址信息失败 500",
       {},
       "[ConnectSuccessed] GetCity Unknown Error, Code 500"},
      {"server error", {404, ""}, {}, "获取地址信息失败 404", "[ConnectFailed] GetCity code 404, msg Not Found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run per case keeps a tree built by the previous case from answering this one.
    restartEngine();
    // The first request gets the failure and the second the full list, so the retry below can
    // succeed.
    server->replySequence("GET", kCityPath, {c.answer, {200, reply(200, regionList())}});
    int calls = 0;
    askTree(&calls);
    frames(3);
    // A failed fetch does not run the caller's callback; the user sees the alert or toast instead.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(mgr().Provinces.empty());
    if (c.alert) {
      EXPECT_EQ(alerts(), std::vector<std::string>{*c.alert});
    }
    if (c.toast) {
      EXPECT_EQ(toasts(), std::vector<std::string>{*c.toast});
    }
    EXPECT_TRUE(log.contains(c.logged));
    mgr().GetAddressInfo([&] { ++calls; });
    ASSERT_TRUE(eng().runUntil([&] { return calls > 0; }));
    // One failed request and one successful retry: the failure was not remembered as a built tree.
    EXPECT_EQ(server->requestCount(kCityPath), 2u);
    EXPECT_EQ(ids(mgr().Provinces), (std::vector<int>{1, 2, 3}));
  }
}

TEST_F(AddressTest, AddressesAreFetchedOnEveryReadAndEveryListenerHearsEachReply) {
  const std::string one =
      R"({"data_list":[{"id":5,"detail_address":"路1号","phone_number":"13800000000",)"
      R"("contact_name":"妈妈","region_id":111,"region_address":"浙江杭州西湖区","is_default":true}]})";
  // One address, then an empty list, then a refusal. Each reply is awaited before the next
  // request, so the replies cannot change places.
  server->replySequence("GET", kAddressPath,
                        {{200, reply(200, one)}, {200, reply(200, R"({"data_list":[]})")}, {200, reply(403, "null")}});
  std::vector<std::vector<AddressVo>> first, second;
  // The handlers copy each list, because the checks below read the lists after the callbacks have
  // returned.
  core::Handler<const std::vector<AddressVo>&> a([&](const std::vector<AddressVo>& l) { first.push_back(l); });
  core::Handler<const std::vector<AddressVo>&> b([&](const std::vector<AddressVo>& l) { second.push_back(l); });
  mgr().UserAddressComplete.add(a);
  mgr().UserAddressComplete.add(b);

  mgr().GetUserAddress();
  ASSERT_TRUE(eng().runUntil([&] { return first.size() == 1; }));
  mgr().GetUserAddress();
  ASSERT_TRUE(eng().runUntil([&] { return first.size() == 2; }));
  mgr().UserAddressComplete.removeAll(b);
  mgr().GetUserAddress();
  ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }));

  EXPECT_EQ(server->requestCount(kAddressPath), 3u);
  // Three requests but two notifications: the refused reply raises an alert and does not reach the
  // listeners.
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  ASSERT_EQ(first[0].size(), 1u);
  EXPECT_EQ(first[0][0].contact_name, "妈妈");
  EXPECT_TRUE(first[0][0].is_default);
  // An empty list is still a valid reply, so listeners hear it.
  EXPECT_TRUE(first[1].empty());
  EXPECT_EQ(alerts(), std::vector<std::string>{"获取用户地址失败 403"});
  EXPECT_TRUE(log.contains("[ConnectSuccessed] Address Count: 1"));
  EXPECT_TRUE(log.contains("[ConnectSuccessed] GetAllAddresses Unknown Error, Code 403"));
  // Addresses are personal: no line carries a name, a number or a street.
  for (const auto& line : log.lines())
    for (const char* secret : {"妈妈", "13800000000", "路1号"}) EXPECT_EQ(line.text.find(secret), std::string::npos);
}

class SelectCityTest : public AddressTest {
 protected:
  void SetUp() override {
    AddressTest::SetUp();
    // The base set-up must come first, because it provides the server used here.
    server->reply("GET", kCityPath, 200, reply(200, regionList()));
    // Something below the popup to tap "outside" on.
    auto& button = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIButton>());
    button.makeFullScreen();
    UIManager::Instance().add(&button, EUIDepth::ui);
    ground = &button;
  }
  SelectCityPopup* open() {
    // The missing city is stored as a number so that each report can be compared as a plain pair
    // of ids.
    SelectCityPopup* popup = SelectCityPopup::Show([this](const CityVo& p, const std::optional<CityVo>& c) {
      reported.push_back({p.id, c ? c->id : kNoCity});
    });
    // Waits for the city rows as well as the provinces, since the tests read and tap both lists.
    EXPECT_TRUE(eng().runUntil([&] { return popup && !popup->Provinces.empty() && ui()->Citys->numItems() > 0; }, 300));
    frames(2);
    return popup;
  }
  // Null when no popup is on top, which the tests use as the sign that it has closed.
  ViewCom::UI_SelectCityPopup* ui() {
    auto found = onTop<ViewCom::UI_SelectCityPopup>();
    return found.empty() ? nullptr : found.front();
  }
  std::vector<std::string> shown(gui::UIList* list) {
    std::vector<std::string> texts;
    for (gui::UIObject* row : list->children())
      if (auto* item = dynamic_cast<ViewCom::UI_CItyItem*>(row)) texts.push_back(item->Content->text());
    return texts;
  }
  // Item and child indices are separate numberings, so the row is converted first. The click goes
  // straight to the row, without a screen position.
  void tapRow(gui::UIList* list, int index) { list->getChildAt(list->itemIndexToChildIndex(index))->dispatchClick(); }
  // Goes through the root at a screen point, unlike tapRow, so it depends on the popup not
  // covering (540, 100).
  void tapOutside() { gui::UIRoot::inst().tap({540, 100}); }

  gui::UIObject* ground = nullptr;
  std::vector<std::pair<int, int>> reported;
};

TEST_F(SelectCityTest, ItOpensOnTheFirstProvinceAndReportsThePairWhenTappedOutside) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> taps;  // list ("p" or "c") and row, in order
    std::pair<int, int> pair;
  };
  // Choosing a province also chooses its first city: row 1 of the provinces is 2, which gives {2,
  // 21}. Going back to row 0 offers 11 and 12 again, so city row 1 gives {1, 12}.
  const Case cases[] = {
      {"closed at once", {}, {1, 11}},
      {"second city", {{"c", 1}}, {1, 12}},
      {"another province", {{"p", 1}}, {2, 21}},
      {"another province, back to the first, second city", {{"p", 1}, {"p", 0}, {"c", 1}}, {1, 12}},
      // The rows still shown belong to the first province: none of them is a city of the third.
      {"a province without cities", {{"p", 2}}, {3, kNoCity}},
      {"a province without cities, then a row it still shows", {{"p", 2}, {"c", 1}}, {3, kNoCity}},
      {"a city, then a province without cities", {{"c", 1}, {"p", 2}}, {3, kNoCity}},
      {"a province without cities, then one with", {{"p", 2}, {"p", 1}}, {2, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one run, so reports from the previous case have to be dropped.
    reported.clear();
    open();
    ASSERT_NE(ui(), nullptr);
    EXPECT_EQ(shown(ui()->Provinces), (std::vector<std::string>{"浙江", "江苏", "台湾"}));
    EXPECT_EQ(ui()->Provinces->selectedIndex(), 0);
    for (auto [list, row] : c.taps) tapRow(std::string(list) == "p" ? ui()->Provinces : ui()->Citys, row);
    // Taps on the popup itself do not close it.
    EXPECT_NE(ui(), nullptr);
    // Taps on rows change the choice without reporting it; the report comes with closing.
    EXPECT_TRUE(reported.empty());
    tapOutside();
    frames(1);
    EXPECT_EQ(ui(), nullptr);
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{c.pair}));
    // The popup is already gone, so a second tap must not repeat the report.
    tapOutside();
    EXPECT_EQ(reported.size(), 1u) << "reported once";
  }
  // Eight popups were opened in this run, yet the tree was requested once.
  EXPECT_EQ(server->requestCount(kCityPath), 1u);
}

TEST_F(SelectCityTest, AProvinceWithoutCitiesLeavesTheCityListAsItWas) {
  open();
  EXPECT_EQ(shown(ui()->Citys), (std::vector<std::string>{"杭州", "宁波"}));
  // Row 2 is the province with no cities. The old rows stay visible, although the earlier test
  // shows they no longer count as a choice.
  tapRow(ui()->Provinces, 2);
  EXPECT_EQ(shown(ui()->Citys), (std::vector<std::string>{"杭州", "宁波"}));
}

TEST_F(SelectCityTest, WithoutATreeClosingReportsNothing) {
  // Replaces the good list from SetUp, so the popup never gets a province.
  server->reply("GET", kCityPath, 200, reply(500, "null"));
  // Called directly because open() waits for provinces and city rows, which never arrive here.
  SelectCityPopup::Show(
      [this](const CityVo& p, const std::optional<CityVo>& c) { reported.push_back({p.id, c ? c->id : kNoCity}); });
  ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }));
  tapOutside();
  frames(1);
  EXPECT_EQ(ui(), nullptr);
  // No report at all, unlike a province without cities, which is still reported together with
  // kNoCity.
  EXPECT_TRUE(reported.empty());
}

}  // namespace
