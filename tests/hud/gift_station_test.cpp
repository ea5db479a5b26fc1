// The gift station of a store card: the gift list of the card's unit, the
// exchange for diamonds into the claim window, the card's lock, the music,
// and a failed gift list, against a loopback server.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "platform/gui/UIRoot.h"
#include "hud/GiftFixture.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/UI_GiftPopupH.h"

namespace {

using namespace gift_test;

class GiftStationTest : public GiftFixture {};

TEST_F(GiftStationTest, TheStationListsTheUnitsGiftsWithWholeDiamondCostsAndPlaysItsMusicWhileOpen) {
  setDiamonds(27);
  GiftPopup* popup = openStation(storeCard());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(UIManager::Instance().ui->numChildren(), 1);
  EXPECT_EQ(UIManager::Instance().ui->getChildAt(0), popup->UI_GiftPopup) << "on the ui layer";
  EXPECT_EQ(popup->UI_GiftPopup->width(), gui::UIRoot::inst().width());

  const auto sent = server->requests();
  // Asserted first, so that the loop below is known to check exactly one query.
  ASSERT_EQ(server->requestCount(kGiftsPath), 1u);
  for (const auto& r : sent) {
    // The query carries the card's grade and unit, 10 and 3, the same pair a claim later sends in
    // its confirmation.
    if (r.path == kGiftsPath) EXPECT_EQ(r.query, "grade=10&unit=3");
  }
  EXPECT_TRUE(log.contains("[ConnectSuccessed] GetMyGifts Count: 3"));
  EXPECT_EQ(popup->UI_GiftPopup->DiamondTxt->text(), "27");

  struct Row {
    const char* title;
    const char* price;
    const char* picture;
  };
  const Row rows[] = {{"铅笔", "19", "pen.png"}, {"水杯", "5", "cup.png"}, {"皮球", "0", "ball.png"}};
  ASSERT_EQ(popup->UI_GiftPopup->Gifts->numItems(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ViewCom::UI_MyGiftItem* item = row(popup, i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->title->text(), rows[i].title);
    EXPECT_EQ(item->Price->text(), rows[i].price) << "hundredths of a diamond, the remainder dropped";
    EXPECT_EQ(item->Icons->Loader->url(), server->baseUrl() + "/gifts/" + rows[i].picture);
    EXPECT_FALSE(item->ExchangBtn->grayed());
    EXPECT_TRUE(item->ExchangBtn->touchable());
  }

  EXPECT_TRUE(log.contains("当前背景音乐Effects/奖品驿站，音量为1"));
  EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Play);
  // A weak reference lets the test see the popup destroyed without keeping it alive. After the
  // click on Back1 the popup leaves its layer at once, but the object goes only in a following
  // frame, so the plain pointer must not be used from there on.
  core::WeakRef<GiftPopup> alive(popup);
  popup->UI_GiftPopup->Back1->dispatchClick();
  EXPECT_EQ(UIManager::Instance().ui->numChildren(), 0);
  EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Stop) << "the music ends with the station";
  frames(2);
  EXPECT_FALSE(alive.get());
}

TEST_F(GiftStationTest, AnExchangeNeedsTheWholeDiamondsAndHandsTheGiftToTheClaimWindow) {
  struct Case {
    int diamonds;
    bool opens;
  };
  // The two sides of the pen's price: 19 diamonds cover a cost of 19, and 18 fall one short.
  for (const Case& c : {Case{19, true}, Case{18, false}}) {
    SCOPED_TRACE(c.diamonds);
    restartEngine();
    AppConfig::Configure(server->baseUrl(), server->baseUrl() + "/gifts/", server->baseUrl() + "/store/");
    logInLocally();
    setDiamonds(c.diamonds);
    // Needed by the case that opens the claim window, which asks for the address list.
    server->reply("GET", kAddressPath, 200, reply(200, addressList({})));
    // Kept in a variable because the claim holds the card weakly; a temporary could be gone before
    // lock() is compared with it.
    auto card = storeCard();
    GiftPopup* popup = openStation(card);
    ASSERT_NE(popup, nullptr);
    row(popup, 0)->ExchangBtn->dispatchClick();
    EXPECT_EQ(claimOpen(), c.opens);
    EXPECT_EQ(alerts(), c.opens ? std::vector<std::string>{} : std::vector<std::string>{"你的钻石数量还不够兑换该礼品"});
    EXPECT_EQ(diamonds(), c.diamonds) << "taken only when a claim succeeds";
    if (c.opens) {
      ASSERT_TRUE(claim()->MyGiftVo.has_value());
      EXPECT_EQ(claim()->MyGiftVo->id, 1);
      // The cost is held as the change to the balance, hence negative; a claim sends this same
      // value to the server.
      EXPECT_EQ(claim()->Cost, -19);
      EXPECT_EQ(claim()->MapNode.lock(), card);
      EXPECT_EQ(station(), popup) << "the station stays under the claim window";
    } else {
      EXPECT_FALSE(claim()->MyGiftVo.has_value());
    }
  }
}

// Both states go through one loop: a disabled card must turn each of the three buttons off, and an
// unlocked one must leave them on.
TEST_F(GiftStationTest, OnACardNotUnlockedEveryExchangeIsGreyedAndUntouchable) {
  for (MapNodeState state : {MapNodeState::Disable, MapNodeState::Unlocked}) {
    SCOPED_TRACE(static_cast<int>(state));
    GiftPopup* popup = openStation(storeCard(state));
    ASSERT_NE(popup, nullptr);
    const bool open = state == MapNodeState::Unlocked;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(row(popup, i)->ExchangBtn->grayed(), !open) << i;
      EXPECT_EQ(row(popup, i)->ExchangBtn->touchable(), open) << i;
    }
    // Closed and given two frames to go, so that the next state is checked on a station of its
    // own.
    popup->close();
    frames(2);
  }
}

// Covers rows that the virtual list fills more than once. What a row shows and what its button
// does must both come from the latest filling.
TEST_F(GiftStationTest, AReusedItemExchangesItsOwnGiftOnce) {
  setDiamonds(100);
  server->reply("GET", kAddressPath, 200, reply(200, addressList({})));
  GiftPopup* popup = openStation(storeCard());
  ASSERT_NE(popup, nullptr);
  ViewCom::UI_MyGiftItem* first = row(popup, 0);
  // The list is filled again in another order: the rows are reused.
  std::swap(popup->myGiftVos[0], popup->myGiftVos[2]);
  // Setting the count and refreshing makes the list fill its rows from the swapped order: row 0
  // changes from the pen (id 1) to the ball (id 3).
  popup->UI_GiftPopup->Gifts->setNumItems(3);
  popup->UI_GiftPopup->Gifts->refreshVirtualList();
  ASSERT_EQ(row(popup, 0), first) << "the same row";
  EXPECT_EQ(first->title->text(), "皮球");
  // If filling added a handler each time, one click would raise two exchanges, the first still for
  // the pen.
  EXPECT_EQ(first->ExchangBtn->onClick().count(), 1u) << "the handler is set, not added";
  first->ExchangBtn->dispatchClick();
  ASSERT_TRUE(claim()->MyGiftVo.has_value());
  EXPECT_EQ(claim()->MyGiftVo->id, 3);
  // The ball is priced 0, so the change to the balance is 0 as well.
  EXPECT_EQ(claim()->Cost, 0);
}

TEST_F(GiftStationTest, AFailedGiftListClosesTheStationThroughTheAlert) {
  struct Case {
    const char* name;
    LoopbackServer::Reply answer;
    const char* alert;
    const char* logged;
  };
  // As with a claim, the number shown is the body's code after an HTTP success and the HTTP status
  // otherwise, while a dropped connection gives the no-network text.
  const Case cases[] = {
      {"refused", {200, reply(500, "null")}, "礼品驿站获取失败 500", "[ConnectSuccessed] GetMyGifts Unknown Error, Code 500"},
      {"server error", {404, ""}, "礼品驿站获取失败 404", "[ConnectFailed] GetMyGifts Not Found"},
      {"no answer", LoopbackServer::Reply::dropped(), kNoNetwork, "[ConnectFailed] GetMyGifts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartEngine();
    // The failing answer must be registered before the station is shown, since showing it sends
    // the request.
    server->replySequence("GET", kGiftsPath, {c.answer});
    GiftPopup* popup = GiftPopup::Show(storeCard());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(eng().runUntil([&] { return !alerts().empty(); }, 3000));
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_TRUE(log.containsPart(c.logged)) << c.logged;
    // The alert alone closes nothing: the station and its music stay until Done is pressed. Done
    // then takes the station off its layer and stops the music at once, and the module itself is
    // gone after the frames that follow.
    ASSERT_NE(station(), nullptr) << "open until the alert is answered";
    EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Play);
    onTop<ViewCom::UI_Alert>().front()->Done->dispatchClick();
    EXPECT_EQ(UIManager::Instance().ui->numChildren(), 0);
    EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Stop);
    frames(2);
    EXPECT_EQ(station(), nullptr);
  }
}

}  // namespace
