#pragma once
// Shared set-up of the gift station and gift claim tests: the home hub's
// loopback server (scripted replies for every gift, address and diamond
// path), the gift pictures served from its "/gifts/" folder, a child logged
// in locally, and helpers that read the station, its rows and the claim
// window.

#include <memory>
#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeState.h"
#include "framework/module/ModulesManager.h"
#include "hud/HomeHubFixture.h"
#include "hud/gift/GiftGetCmd.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/popups/GiftPopup.h"
#include "hud/popups/PopupProxy.h"
#include "server/api/AppConfig.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_MyGiftItem.h"

namespace gift_test {

using home_hub_test::reply;

inline constexpr const char* kGiftsPath = "/api/v1/gift_unit";
inline constexpr const char* kConfirmPath = "/api/v1/gift_confirm";
inline constexpr const char* kReceivePath = "/api/v1/gift_receive";
inline constexpr const char* kAddressPath = "/api/v1/address";
inline constexpr const char* kMoneyPath = "/api/v1/user/diamond_gold";
inline constexpr const char* kNoNetwork = "无法访问网络,请检查网络连接";

inline std::string gift(int id, const std::string& name, const std::string& md5, int cost) {
  return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","md5":")" + md5 +
         R"(","cost_price":)" + std::to_string(cost) + "}";
}

/// A pen of 1999 (19 diamonds), a cup of 500 and a ball of 99 (0 diamonds).
inline std::string threeGifts() {
  return R"({"count":3,"data_list":[)" + gift(1, "铅笔", "pen.png", 1999) + "," + gift(2, "水杯", "cup.png", 500) +
         "," + gift(3, "皮球", "ball.png", 99) + "]}";
}

inline std::string address(int id, const std::string& name, bool isDefault) {
  return R"({"id":)" + std::to_string(id) + R"(,"detail_address":")" + name + R"(路1号","phone_number":"1380000000)" +
         std::to_string(id % 10) + R"(","contact_name":")" + name + R"(","region_id":111,"region_address":"浙江杭州西湖区","is_default":)" +
         (isDefault ? "true" : "false") + "}";
}

inline std::string addressList(const std::vector<std::string>& records) {
  std::string list;
  for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
  return R"({"data_list":[)" + list + "]}";
}

class GiftFixture : public home_hub_test::HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    if (HasFatalFailure()) return;
    AppConfig::Configure(server->baseUrl(), server->baseUrl() + "/gifts/", server->baseUrl() + "/store/");
    logInLocally();
  }

  /// A store card of unit 3 in that state.
  std::shared_ptr<MapNode> storeCard(MapNodeState state = MapNodeState::Unlocked) {
    auto card = ShareRecord(MapNode{});
    card->type = MapNodeType::Store;
    card->unit = 3;
    card->index = 5;
    card->state = state;
    return card;
  }

  /// Opens the station over the three gifts and runs until they are listed.
  GiftPopup* openStation(const std::shared_ptr<MapNode>& card) {
    server->reply("GET", kGiftsPath, 200, reply(200, threeGifts()));
    GiftPopup* popup = GiftPopup::Show(card);
    if (!popup) return nullptr;
    core::WeakRef<GiftPopup> alive(popup);
    eng().runUntil([&] { return !alive.get() || !alive.get()->myGiftVos.empty(); });
    frames(2);
    return alive.get();
  }

  GiftPopup* station() { return PopupCmd::inst().getSource<GiftPopup>(); }

  ViewCom::UI_MyGiftItem* row(GiftPopup* popup, int index) {
    gui::UIList* list = popup->UI_GiftPopup->Gifts;
    const int child = list->itemIndexToChildIndex(index);
    return child < 0 ? nullptr : dynamic_cast<ViewCom::UI_MyGiftItem*>(list->getChildAt(child));
  }

  void setDiamonds(int count) { UserInfo::myUserData()->diamond = count; }
  int diamonds() { return UserInfo::myUserData()->diamond; }
  GiftGetModel* claim() { return GiftGetCmd::inst().model(); }
  GiftGetUI* claimWindow() { return modules().getModule<GiftGetUI>(); }
  bool claimOpen() { return modules().isOpen<GiftGetUI>(); }
};

}  // namespace gift_test
