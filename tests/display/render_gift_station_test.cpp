// The gift station and the gift claim window drawn off screen: the station
// as a white card with an orange banner over the dimmed scene, the child's
// diamonds in a pale pill and three gift rows, each with its framed picture,
// name, cost in diamonds and an orange exchange button (greyed on a locked
// card); the claim window with the gift, its cost, the default address and
// the orange submit button. LOOKS_PICTURES=DIR writes the pictures there to
// be looked at.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ViewComPictureTest.h"
#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeState.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/gift/GiftGetCmd.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/popups/GiftPopup.h"
#include "server/address/AddressMgr.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_GiftGetH.h"
#include "ui/ViewCom/UI_MyGiftItem.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};

Vesk::API::GiftVo gift(int id, const char* name, int cost) {
  Vesk::API::GiftVo g;
  g.id = id;
  g.name = name;
  g.md5 = "g" + std::to_string(id) + ".png";
  g.cost_price = cost;
  return g;
}

class GiftStationPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
    UserInfo::myUserData().emplace().diamond = 27;
  }

  std::shared_ptr<MapNode> store(MapNodeState state) {
    auto card = ShareRecord(MapNode{});
    card->type = MapNodeType::Store;
    card->unit = 1;
    card->state = state;
    return card;
  }

  /// The station with three gifts listed as a gift reply lists them.
  GiftPopup* station(const std::shared_ptr<MapNode>& card) {
    GiftPopup* popup = GiftPopup::Show(card);
    if (!popup) return nullptr;
    popup->myGiftVos = {gift(1, "铅笔", 1999), gift(2, "水杯", 500), gift(3, "皮球", 1200)};
    popup->UI_GiftPopup->Gifts->setNumItems(3);
    return popup;
  }

  ViewCom::UI_MyGiftItem* row(GiftPopup& popup, int index) {
    gui::UIList& list = *popup.UI_GiftPopup->Gifts;
    const int child = list.itemIndexToChildIndex(index);
    return child < 0 ? nullptr : dynamic_cast<ViewCom::UI_MyGiftItem*>(list.getChildAt(child));
  }
};

TEST_F(GiftStationPicture, TheStationWithThreeGifts) {
  for (MapNodeState state : {MapNodeState::Unlocked, MapNodeState::Disable}) {
    SCOPED_TRACE(static_cast<int>(state));
    auto card = store(state);
    GiftPopup* popup = station(card);
    ASSERT_NE(popup, nullptr);
    shoot(state == MapNodeState::Unlocked ? "gift_station" : "gift_station_locked");
    ViewCom::UI_GiftPopupH& ui = *popup->UI_GiftPopup;
    EXPECT_LT(px(20, 20).g, kScene.g * 3 / 4) << "the scene dimmed";
    EXPECT_EQ(at(*ui.getChild("card"), 0.5f, 0.9f), kCard);
    EXPECT_LT(colorDistance(at(*ui.getChild("banner"), 0.9f, 0.5f), kPrimary), 20) << "the banner";
    EXPECT_GE(inked(*ui.DiamondTxt, kText), 200) << "the diamonds";
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      ViewCom::UI_MyGiftItem* r = row(*popup, i);
      ASSERT_NE(r, nullptr);
      EXPECT_GE(inked(*r->title, kText), 300) << "the name";
      EXPECT_GE(inked(*r->Price, kPrimary), 100) << "the cost";
      const float onButton = colorDistance(at(*r->ExchangBtn, 0.1f, 0.5f), kPrimary);
      if (state == MapNodeState::Unlocked) {
        EXPECT_LT(onButton, 20) << "an orange exchange button";
      } else {
        EXPECT_GT(onButton, 60) << "greyed";
      }
    }
    popup->close();
    frames(2);
  }
}

TEST_F(GiftStationPicture, TheClaimWindowWithTheDefaultAddress) {
  auto card = store(MapNodeState::Unlocked);
  GiftGetCmd::SetGift(gift(1, "铅笔", 1999), -19, card);
  ModulesManager::instence().open<GiftGetUI>();
  auto* window = ModulesManager::instence().getModule<GiftGetUI>();
  ASSERT_NE(window, nullptr);
  Vesk::API::AddressVo home;
  home.id = 6;
  home.contact_name = "王妈妈";
  home.phone_number = "13800000006";
  home.detail_address = "浙江杭州西湖区文三路1号";
  home.is_default = true;
  AddressMgr::Instance().UserAddressComplete.invoke(std::vector<Vesk::API::AddressVo>{home});
  shoot("gift_claim");
  ViewCom::UI_GiftGetH& ui = *window->UI_GiftGet;
  EXPECT_EQ(ui.c2->selectedPage(), "有地址");
  EXPECT_GE(inked(*ui.Title, kText), 300) << "the gift's name";
  EXPECT_GE(inked(*ui.Price, kPrimary), 100) << "its cost";
  EXPECT_GE(inked(*ui.Name, kText), 300) << "the contact";
  EXPECT_GE(inked(*ui.Address, kText), 300) << "the street";
  EXPECT_LT(colorDistance(at(*ui.SubmitBtn, 0.5f, 0.1f), kPrimary), 20) << "the submit button";
  EXPECT_FALSE(ui.AddAddressBtn->visible()) << "the add button belongs to the empty page";
  ModulesManager::instence().closeAll();
  frames(2);
}

}  // namespace
