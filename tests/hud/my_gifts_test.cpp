// My gifts and received gifts: the received-gifts window (one row per
// shipment with its own gifts and their total, "无" when there is none,
// each row keeping its own gifts however the rows are rendered), the
// my-gifts window (items, total, the claim button), what every failed or
// refused answer shows while both windows stay open, what they show before
// any answer, and the receive alert's pages and ways out.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/gift/Gift_PUI.h"
#include "hud/gift/MyReceiveGiftsUI.h"
#include "hud/gift/ReceiveAlertPopup.h"
#include "platform/engine/Input.h"
#include "platform/gui/UILoader.h"
#include "ui/ViewCom/UI_GiftItem.h"
#include "ui/ViewCom/UI_LingQuChengGongmc.h"
#include "ui/ViewCom/UI_MyGiftItem.h"
#include "ui/ViewCom/UI_ReceiveAlert.h"

namespace {

using namespace home_hub_test;
using namespace std::chrono_literals;
using Reply = LoopbackServer::Reply;

// The two lists have their own paths and answers, so a test can script or delay one window without
// touching the other.
constexpr const char* kReceivedPath = "/api/v1/gift_receive";
constexpr const char* kMyGiftsPath = "/api/v1/gift_collection";

// Holds only what the tests vary; the id and the picture name are made from the gift's place in
// its list.
struct Gift {
  std::string name;
  int count;
};

// The id also names the picture, so gift 2 has gift2.png. The name goes into the JSON as it is and
// must not contain quotes or backslashes.
std::string gift(const Gift& g, int id = 1) {
  return R"({"gift_id":)" + std::to_string(id) + R"(,"gift_count":)" + std::to_string(g.count) +
         R"(,"gift_name":")" + g.name + R"(","gift_md5":"gift)" + std::to_string(id) + R"(.png"})";
}
// Ids start at 1 in each list, so the first gift of every shipment has the picture gift1.png.
std::string gifts(const std::vector<Gift>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + gift(list[i], static_cast<int>(i) + 1);
  return out;
}
// The shipment's own count is fixed at 99, which matches no sum used here; a row that drew it in
// place of the sum would show 共99件.
std::string batch(const std::vector<Gift>& list) {
  return R"({"address_id":1,"detail_address":"某路1号","contact_name":"李","phone_number":"13800000000",)"
         R"("remark":"","gift_count":99,"collection_gift":[)" + gifts(list) + "]}";
}
// The count follows the number of shipments, so an empty list gives a successful answer with count
// 0.
std::string received(const std::vector<std::vector<Gift>>& batches) {
  std::string list;
  for (std::size_t i = 0; i < batches.size(); ++i) list += (i ? "," : "") + batch(batches[i]);
  return reply(200, R"({"data_list":[)" + list + R"(],"count":)" + std::to_string(batches.size()) + "}");
}
// Carries no total, so the number the window shows has to be added up from the gifts.
std::string mine(const std::vector<Gift>& list) { return reply(200, R"({"data_list":[)" + gifts(list) + "]}"); }

class MyGiftsTest : public HomeHubFixture {
 protected:
  // The addresses are built from the server's base address, so the base SetUp has to run first.
  void SetUp() override {
    HomeHubFixture::SetUp();
    configure();
    logInLocally();
  }
  // All three addresses point at the loopback server. The second is put in front of the gift
  // pictures' names, as in /gifts/gift1.png.
  void configure() {
    AppConfig::Configure(server->baseUrl(), server->baseUrl() + "/gifts/", server->baseUrl() + "/store/");
  }
  // Repeats the steps of SetUp after the base's own, so that a case begins with the same addresses
  // and login as a test does.
  void restart() {
    restartEngine();
    configure();
    logInLocally();
  }

  ViewCom::UI_MyReceiveGifts* receivedWindow() {
    auto* w = modules().getModule<MyReceiveGiftsUI>();
    return w ? w->UI_MyReceiveGifts : nullptr;
  }
  ViewCom::UI_Gift_P* myWindow() {
    auto* w = modules().getModule<Gift_PUI>();
    return w ? w->UI_Gift_P : nullptr;
  }
  // Goes through the window's pointer unchecked, so the window must be open.
  gui::UIList* rows() { return receivedWindow()->ReceiveGifts->Gifts; }
  // The list is virtual and has components only for the rows in or near view. An item without one
  // gives a negative child index and so null here, which callers must expect after scrolling.
  ViewCom::UI_LingQuChengGongmc* row(int index) {
    const int child = rows()->itemIndexToChildIndex(index);
    return child < 0 ? nullptr : dynamic_cast<ViewCom::UI_LingQuChengGongmc*>(rows()->getChildAt(child));
  }
  /// The gifts a row shows: "name×count" with the count as its Num field shows it.
  std::vector<std::string> shown(ViewCom::UI_LingQuChengGongmc* r) {
    // A count of 1 leaves the Num field blank, so one 甲 reads "甲×" and two 乙 read "乙×2". An entry
    // of an unexpected type becomes "?", which makes the comparison fail instead of crashing.
    std::vector<std::string> out;
    for (int j = 0; j < r->Gifts->numItems(); ++j) {
      auto* entry = dynamic_cast<ViewCom::UI_GiftItem*>(r->Gifts->getChildAt(r->Gifts->itemIndexToChildIndex(j)));
      out.push_back(entry ? entry->Title->text() + "×" + entry->Num->text() : "?");
    }
    return out;
  }
  /// Opens a window and runs until `done` (a log line of its answer) is written.
  template <class Window>
  void openAndWait(const std::string& done) {
    // Some tests open a window twice and get the same line again; the count taken beforehand makes
    // the second call wait for its own answer.
    const std::size_t before = log.count(done);
    modules().open<Window>();
    ASSERT_TRUE(eng().runUntil([&] { return log.count(done) > before; })) << done;
    frames(1);
  }
};

TEST_F(MyGiftsTest, ReceivedShipmentsShowTheirTotalsAndEachRowKeepsItsOwnGifts) {
  // Six shipments: more than the list's rows, so scrolling reuses rows for other shipments.
  std::vector<std::vector<Gift>> batches = {{{"甲", 1}, {"乙", 2}, {"丙", 1}}};
  // Shipment i holds i pieces of a gift called 礼i, so a row drawn with another shipment's data is
  // wrong in its name, its count and its total.
  for (int i = 1; i < 6; ++i) batches.push_back({{"礼" + std::to_string(i), i}});
  server->reply("GET", kReceivedPath, 200, received(batches));
  openAndWait<MyReceiveGiftsUI>("[ConnectSuccessed] GetGiftRecievedList Count: 6");
  ASSERT_NE(receivedWindow(), nullptr);
  EXPECT_EQ(receivedWindow()->c1->selectedPage(), "已领取");
  EXPECT_EQ(rows()->numItems(), 6);

  ASSERT_NE(row(0), nullptr);
  // 1 + 2 + 1 gives 4, where the shipment's own count says 99.
  EXPECT_EQ(row(0)->Num->text(), "共4件") << "the sum of the gifts' counts, not the shipment's own count";
  EXPECT_EQ(shown(row(0)), (std::vector<std::string>{"甲×", "乙×2", "丙×"}));
  auto* first = dynamic_cast<ViewCom::UI_GiftItem*>(row(0)->Gifts->getChildAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Loader->url(), server->baseUrl() + "/gifts/gift1.png");

  // Checks whichever rows have a component at the moment and skips the others, because which ones
  // exist depends on the scroll position.
  auto expectRowsMatch = [&](const char* when) {
    SCOPED_TRACE(when);
    int seen = 0;
    for (int i = 0; i < 6; ++i) {
      ViewCom::UI_LingQuChengGongmc* r = row(i);
      if (!r) continue;
      ++seen;
      if (i == 0) {
        EXPECT_EQ(shown(r), (std::vector<std::string>{"甲×", "乙×2", "丙×"}));
        continue;
      }
      // Shipment 1 has a single piece, whose count is left blank, while its total still reads 共1件.
      const std::string count = i > 1 ? std::to_string(i) : "";
      EXPECT_EQ(r->Num->text(), "共" + std::to_string(i) + "件") << i;
      EXPECT_EQ(shown(r), (std::vector<std::string>{"礼" + std::to_string(i) + "×" + count})) << i;
    }
    // With no row on screen the loop would check nothing and pass, so at least one must have been
    // seen.
    EXPECT_GT(seen, 0);
  };
  // Down to the end and back: rows are reused and rendered out of order.
  rows()->setScrollPosition({0, rows()->contentSize().y});
  // The list gets a frame to hand its rows to other shipments before they are compared.
  frames(1);
  expectRowsMatch("scrolled to the end");
  rows()->setScrollPosition({0, 0});
  frames(1);
  expectRowsMatch("scrolled back");
  // A row's own list drawn again after other rows were rendered still shows that row's shipment.
  row(0)->Gifts->refreshVirtualList();
  // The redraw happens after the scrolling has rendered other rows, so a row that looked up "the
  // last rendered shipment" instead of its own would show the wrong gifts here.
  expectRowsMatch("a row's list redrawn");

  // Scrolling and redrawing work on the answer already received and must not ask the server again.
  EXPECT_EQ(server->requestCount(kReceivedPath), 1u) << "asked once, when opened";
  receivedWindow()->Close->dispatchClick();
  EXPECT_EQ(modules().getModule<MyReceiveGiftsUI>(), nullptr) << "closed and destroyed";
  frames(1);
  server->reply("GET", kReceivedPath, 200, received(batches));
  openAndWait<MyReceiveGiftsUI>("[ConnectSuccessed] GetGiftRecievedList Count: 6");
  eng().input().press(engine::Key::Escape);
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(1);
  EXPECT_EQ(modules().getModule<MyReceiveGiftsUI>(), nullptr) << "the back key closes it too";
}

TEST_F(MyGiftsTest, ReceivedGiftsWithoutShipmentsOrAnswerShowNoneAndTheWindowStaysOpen) {
  struct Case {
    const char* name;
    Reply answer;
    const char* logged;
    std::vector<std::string> alerts;
    std::vector<std::string> toasts;
  };
  // Here a code other than success raises an alert, while a refused or lost request only toasts.
  // An empty list is a success and shows neither.
  const Case cases[] = {
      {"no shipment", Reply(200, received({})), "[ConnectSuccessed] GetGiftRecievedList Count: 0", {}, {}},
      {"another code", Reply(200, reply(500, "null")), "[ConnectSuccessed] GetGiftRecievedList Unknown Error, Code 500",
       {"获取礼品数据失败 500"}, {}},
      {"a refused request", Reply(503), "[ConnectFailed] GetGiftRecievedList, code 503 msg Service Unavailable", {},
       {"获取礼品数据失败 503"}},
      {"no answer", Reply::dropped(), "[ConnectFailed] GetGiftRecievedList, code 0 msg response is null", {},
       {"无法访问网络,请检查网络连接"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Alerts and toasts are compared as whole lists below, so those of the case before must be
    // gone.
    restart();
    server->replySequence("GET", kReceivedPath, {c.answer});
    openAndWait<MyReceiveGiftsUI>(c.logged);
    ASSERT_NE(receivedWindow(), nullptr) << "the window stays open";
    // The page for an empty list is also the one shown after a failure, so only the alert or toast
    // tells the two apart.
    EXPECT_EQ(receivedWindow()->c1->selectedPage(), "无");
    EXPECT_EQ(rows()->numItems(), 0);
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_EQ(toasts(), c.toasts);
  }
}

TEST_F(MyGiftsTest, BeforeAnyAnswerBothWindowsShowNothingAndATotalOfZero) {
  // Both answers are held back for 800 ms, so the checks after the first frame see the windows as
  // they are drawn without data.
  server->reply("GET", kReceivedPath, 200, received({{{"甲", 1}}}), {}, 800ms);
  server->reply("GET", kMyGiftsPath, 200, mine({{"甲", 2}}), {}, 800ms);
  modules().open<MyReceiveGiftsUI>();
  modules().open<Gift_PUI>();
  frames(1);
  EXPECT_EQ(receivedWindow()->c1->selectedPage(), "无");
  EXPECT_EQ(rows()->numItems(), 0);
  // Unlike the other window, this one has no separate page while it is empty; only the list and
  // the total show it.
  EXPECT_EQ(myWindow()->c1->selectedPage(), "有礼品");
  EXPECT_EQ(myWindow()->Gifts->numItems(), 0);
  EXPECT_EQ(myWindow()->GiftNum->text(), "0");
  ASSERT_TRUE(eng().runUntil([&] { return log.count("[ConnectSuccessed] GetMyGifts Count: 1") == 1; }));
  frames(1);
  // One entry of two pieces: the log counts entries, the window adds up pieces.
  EXPECT_EQ(myWindow()->GiftNum->text(), "2");

  // Opened again, the window does not show (or offer to claim) the last window's gifts before its answer.
  myWindow()->Back->dispatchClick();
  frames(1);
  modules().open<Gift_PUI>();
  frames(1);
  // One frame after opening, the new answer is still on its way, so an entry here could only be
  // left over from the window before.
  EXPECT_EQ(myWindow()->Gifts->numItems(), 0);
  EXPECT_EQ(myWindow()->GiftNum->text(), "0");
}

TEST_F(MyGiftsTest, MyGiftsListTheCollectedGiftsWithTheirTotalAndClaimOnlyWhenThereIsOne) {
  server->reply("GET", kMyGiftsPath, 200, mine({{"甲", 2}, {"乙", 3}}));
  openAndWait<Gift_PUI>("[ConnectSuccessed] GetMyGifts Count: 2");
  ASSERT_NE(myWindow(), nullptr);
  // 2 + 3 pieces in two entries.
  EXPECT_EQ(myWindow()->GiftNum->text(), "5");
  ASSERT_EQ(myWindow()->Gifts->numItems(), 2);
  const char* names[] = {"甲", "乙"};
  for (int i = 0; i < 2; ++i) {
    // The place in the list is used directly as the child index, which holds as long as both
    // entries are on screen from the top.
    auto* item = dynamic_cast<ViewCom::UI_MyGiftItem*>(myWindow()->Gifts->getChildAt(i));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title->text(), names[i]);
    EXPECT_EQ(item->Icons->Loader->url(), server->baseUrl() + "/gifts/gift" + std::to_string(i + 1) + ".png");
  }
  myWindow()->GetBtn->dispatchClick();
  EXPECT_TRUE(modules().isOpen<GiftGetUI>()) << "the claim window";
  EXPECT_FALSE(log.contains("没有礼物可领取"));
  // The claim window is closed first, so that the rest of the test deals with the my-gifts window
  // alone.
  modules().close<GiftGetUI>(true);
  frames(1);
  myWindow()->Back->dispatchClick();
  EXPECT_EQ(modules().getModule<Gift_PUI>(), nullptr) << "closed and destroyed";
  frames(1);

  server->reply("GET", kMyGiftsPath, 200, mine({}));
  openAndWait<Gift_PUI>("[ConnectSuccessed] GetMyGifts Count: 0");
  EXPECT_EQ(myWindow()->GiftNum->text(), "0");
  myWindow()->GetBtn->dispatchClick();
  // The line was absent after the first click, so this one occurrence belongs to the click with an
  // empty list.
  EXPECT_EQ(log.count("没有礼物可领取"), 1u);
  EXPECT_FALSE(modules().isOpen<GiftGetUI>()) << "only the log";
  EXPECT_TRUE(log.texts(core::LogLevel::Error).back() == "没有礼物可领取");
  eng().input().press(engine::Key::Escape);
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(1);
  EXPECT_EQ(modules().getModule<Gift_PUI>(), nullptr) << "the back key closes it too";
}

TEST_F(MyGiftsTest, MyGiftsFailuresShowTheirAlertOrNothingAndTheWindowStaysOpen) {
  struct Case {
    const char* name;
    Reply answer;
    const char* logged;
    std::vector<std::string> alerts;
  };
  // The other way round from the received gifts: a code other than success shows nothing and is
  // only logged, while a refused or lost request raises an alert instead of a toast.
  const Case cases[] = {
      {"another code", Reply(200, reply(500, "null")), "[ConnectSuccessed] GetMyGifts Unknown Error, Code 500", {}},
      {"a refused request", Reply(503), "[ConnectFailed] GetMyGifts, code 503 msg Service Unavailable",
       {"获取我的礼品信息失败 503"}},
      {"no answer", Reply::dropped(), "[ConnectFailed] GetMyGifts, code 0 msg response is null",
       {"无法访问网络,请检查网络连接"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    server->replySequence("GET", kMyGiftsPath, {c.answer});
    openAndWait<Gift_PUI>(c.logged);
    ASSERT_NE(myWindow(), nullptr) << "the window stays open";
    EXPECT_EQ(myWindow()->Gifts->numItems(), 0);
    // The total is 0 after a failure as well, so nothing is offered that the server did not
    // report.
    EXPECT_EQ(myWindow()->GiftNum->text(), "0");
    EXPECT_EQ(alerts(), c.alerts);
    EXPECT_EQ(toasts(), std::vector<std::string>{});
  }
}

TEST_F(MyGiftsTest, TheReceiveAlertShowsThePageOfItsTypeAndEachButtonTakesItDown) {
  struct Case {
    int type;
    // A pointer to member names the button before any alert exists; it is applied to the component
    // that the case has just opened.
    gui::UIButton* ViewCom::UI_ReceiveAlert::*button;
  };
  // The type is also the page's index. Type 2 appears twice because that page has two ways out,
  // closing and buying.
  const Case cases[] = {{0, &ViewCom::UI_ReceiveAlert::Done},
                        {1, &ViewCom::UI_ReceiveAlert::Done},
                        {2, &ViewCom::UI_ReceiveAlert::Close},
                        {2, &ViewCom::UI_ReceiveAlert::BuyBtn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ReceiveAlertPopup* popup = ReceiveAlertPopup::Show(c.type);
    ASSERT_NE(popup, nullptr);
    ViewCom::UI_ReceiveAlert* ui = popup->ReceiveAlert;
    // Exactly one on the top layer, which also shows that the alert of the case before has gone.
    ASSERT_EQ(onTop<ViewCom::UI_ReceiveAlert>().size(), 1u);
    EXPECT_EQ(ui->c1->selectedIndex(), c.type);
    EXPECT_EQ(ui->width(), UIManager::Instance().top->width()) << "full screen";
    // A weak reference does not keep the popup alive, so it can tell whether the popup was freed.
    // After the click neither popup nor ui may be used any more.
    core::WeakRef<ReceiveAlertPopup> alive(popup);
    (ui->*c.button)->dispatchClick();
    EXPECT_TRUE(onTop<ViewCom::UI_ReceiveAlert>().empty());
    // The component leaves the layer within the click, while the popup object is checked only
    // after a frame has passed.
    frames(1);
    EXPECT_EQ(alive.get(), nullptr) << "freed with its component";
  }
}

}  // namespace
