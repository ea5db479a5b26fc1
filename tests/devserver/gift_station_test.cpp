// A child spends diamonds on a gift, against the development backend in
// this process, as the child and a parent do it on screen: the sample
// map's store card opens the gift station, a gift is exchanged, the claim
// window has no address yet, so the parent adds one through the list's
// form (a province, a city and a district from the backend's region list),
// makes it the default and submits. The backend then holds the shipment at
// that address and the account's diamonds lowered by the gift's cost.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapWalkFixture.h"
#include "content/KnowledgeLibrary.h"
#include "framework/ui/UIManager.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/popups/GiftPopup.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "server/api/catalogue/GetGiftRecievedListRequest.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "ui/ViewCom/UI_AddAddressH.h"
#include "ui/ViewCom/UI_AddressPopupH.h"
#include "ui/ViewCom/UI_DiZhimc.h"
#include "ui/ViewCom/UI_GiftGetH.h"
#include "ui/ViewCom/UI_GiftPopupH.h"
#include "ui/ViewCom/UI_MyGiftItem.h"

namespace {

using namespace devtest;

constexpr int kGrade = 10;        // the sample course's grade
constexpr int kStoreCard = 11;    // the sample map's store card (unit 1)
constexpr int kDiamonds = 25;     // what the account is given before the station opens
constexpr const char* kBook = "绘本";   // the unit's gift of cost_price 1999: 19 diamonds
constexpr int kBookDiamonds = 19;

class GiftStationOnBackend : public MapWalkOnBackend {
 protected:
  GiftStationOnBackend() : MapWalkOnBackend(44) {}

  /// The open component of type U on `layer`, or null.
  template <class U>
  static U* on(gui::UIComponent* layer) {
    if (!layer) return nullptr;
    for (gui::UIObject* child : layer->children())
      if (auto* item = dynamic_cast<U*>(child); item && !item->isDisposed() && item->onStage()) return item;
    return nullptr;
  }
  static gui::UIObject* row(gui::UIList* list, int index) {
    const int child = list->itemIndexToChildIndex(index);
    return child < 0 ? nullptr : list->getChildAt(child);
  }
  /// Taps `target` where it is drawn and runs a frame.
  void tap(gui::UIObject* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(tapped(*target)) << target->name() << " takes the tap";
    frames(1);
  }
  /// The account's diamonds on the backend, as a new device would read them.
  int storedDiamonds() {
    auto sent = send<Vesk::API::GetUserInfoRequest>();
    EXPECT_EQ(sent.reply.code, 200);
    return sent.reply.data.diamond;
  }
};

TEST_F(GiftStationOnBackend, AGiftExchangedOnTheStoreCardIsShippedToTheNewDefaultAddressAndPaidInDiamonds) {
  signInHavingWonTheCardsBefore(kGrade, kStoreCard);
  // A new account has no diamonds: the backend gives some, and the device learns them from the user record.
  ASSERT_EQ(send<Vesk::API::UpdateUserDiamondRequest>(0, kDiamonds).reply.code, 200);
  bool reloaded = false;
  TokenMgr::Instance().GetUserInfo([&] { reloaded = true; });
  ASSERT_TRUE(eng().runUntil([&] { return reloaded; }));
  ASSERT_EQ(UserInfo::myUserData()->diamond, kDiamonds);
  openMapFromTheHub();
  if (HasFatalFailure()) return;

  // --- The store card, unlocked and first on the map, opens the station with the unit's gifts.
  std::shared_ptr<MapNode> store;
  for (const auto& node : KnowledgeLibrary::MapNodeArr())
    if (node->type == MapNodeType::Store) store = KnowledgeLibrary::CardRef(*node).lock();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return levelButton(*store) != nullptr && !loadingShown(); }, 30 * 30));
  EXPECT_EQ(store->state, MapNodeState::Unlocked);
  tap(levelButton(*store));
  ViewCom::UI_GiftPopupH* station = nullptr;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        station = on<ViewCom::UI_GiftPopupH>(UIManager::Instance().ui);
        return station && station->Gifts->numItems() > 0;
      },
      30 * 10));
  frames(2);
  EXPECT_EQ(station->DiamondTxt->text(), std::to_string(kDiamonds));
  ViewCom::UI_MyGiftItem* book = nullptr;
  for (int i = 0; i < station->Gifts->numItems(); ++i)
    if (auto* item = dynamic_cast<ViewCom::UI_MyGiftItem*>(row(station->Gifts, i)); item && item->title->text() == kBook)
      book = item;
  ASSERT_NE(book, nullptr) << "the unit's gifts are listed";
  EXPECT_EQ(book->Price->text(), std::to_string(kBookDiamonds));

  // --- Exchange: the claim window opens over the station; the account has no address yet.
  tap(book->ExchangBtn);
  ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<GiftGetUI>(); }, 30 * 2));
  ViewCom::UI_GiftGetH* claim = modules().getModule<GiftGetUI>()->UI_GiftGet;
  ASSERT_NE(claim, nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return claim->c2->selectedPage() == "无地址"; }, 30 * 10));
  EXPECT_EQ(claim->Title->text(), kBook);

  // --- The parent adds an address: the list, its form, a district of the backend's regions, Done.
  tap(claim->AddAddressBtn);
  ViewCom::UI_AddressPopupH* list = nullptr;
  ASSERT_TRUE(eng().runUntil([&] { return (list = on<ViewCom::UI_AddressPopupH>(UIManager::Instance().top)); }, 30 * 5));
  ASSERT_TRUE(eng().runUntil([&] { return list->c1->selectedPage() == "无地址"; }, 30 * 10));
  tap(list->AddAddress);
  ViewCom::UI_AddAddressH* form = nullptr;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        form = on<ViewCom::UI_AddAddressH>(UIManager::Instance().top);
        return form && form->AddressInfos->numItems() > 0;
      },
      30 * 10));
  form->Name->setText("妈妈");
  form->PhoneNum->setText("13900139000");
  form->AddressInfo->setText("光明路8号");
  tap(form->AddressBtn);
  for (int pick : {0, 0, 1}) tap(row(form->AddressInfos, pick));   // 北京, 北京市, 朝阳区
  EXPECT_EQ(form->AddressTxtInfo->text(), "北京北京市朝阳区");
  tap(form->Close);
  tap(form->Done);
  ASSERT_TRUE(eng().runUntil([&] { return on<ViewCom::UI_AddAddressH>(UIManager::Instance().top) == nullptr; }, 30 * 10))
      << "the form closes once the address is stored";
  ASSERT_TRUE(eng().runUntil([&] { return list->Address->numItems() == 1; }, 30 * 10));
  frames(1);

  // --- A tap makes it the default (the backend made the first address the default already; the tap asks again).
  tap(row(list->Address, 0));
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[ConnectSuccessed] SetDefaultAddress"); }, 30 * 5));
  ASSERT_TRUE(eng().runUntil([&] { return claim->c2->selectedPage() == "有地址" && claim->Name->text() == "妈妈"; },
                             30 * 10))
      << "the claim window learns the default from the list's reload";
  tap(list->Back);
  EXPECT_EQ(on<ViewCom::UI_AddressPopupH>(UIManager::Instance().top), nullptr);
  auto addresses = send<Vesk::API::GetAllAddressesRequest>();
  ASSERT_EQ(addresses.reply.data.data_list.size(), 1u);
  const Vesk::API::AddressVo address = addresses.reply.data.data_list[0];
  EXPECT_TRUE(address.is_default);
  EXPECT_EQ(address.region_address, "北京北京市朝阳区");
  EXPECT_EQ(claim->PhoneNum->text(), "13900139000");
  EXPECT_EQ(claim->Address->text(), "光明路8号");

  // --- Submit: confirmed, shipped, then the diamonds taken on the device and on the backend.
  tap(claim->SubmitBtn);
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[ConnectSuccessed] RecieveMyGifts"); }, 30 * 10));
  ASSERT_TRUE(eng().runUntil([&] { return !loadingShown(); }, 30 * 2));
  EXPECT_EQ(UserInfo::myUserData()->diamond, kDiamonds - kBookDiamonds);
  frames(2);
  EXPECT_EQ(station->DiamondTxt->text(), std::to_string(kDiamonds - kBookDiamonds)) << "the station shows the new count";
  EXPECT_FALSE(claim->SubmitBtn->touchable()) << "one claim per window";
  ASSERT_TRUE(eng().runUntil([&] { return storedDiamonds() == kDiamonds - kBookDiamonds; }, 30 * 5))
      << "the deduction reached the backend";

  auto shipped = send<Vesk::API::GetGiftRecievedListRequest>();
  ASSERT_EQ(shipped.reply.code, 200);
  ASSERT_EQ(shipped.reply.data.data_list.size(), 1u);
  const auto& shipment = shipped.reply.data.data_list[0];
  EXPECT_EQ(shipment.address_id, address.id);
  EXPECT_EQ(shipment.contact_name, "妈妈");
  EXPECT_EQ(shipment.detail_address, "光明路8号");
  EXPECT_EQ(shipment.phone_number, "13900139000");
  ASSERT_EQ(shipment.collection_gift.size(), 1u);
  EXPECT_EQ(shipment.collection_gift[0].gift_name, kBook);
  EXPECT_EQ(shipment.collection_gift[0].gift_count, 1);
  secrets.push_back("13900139000");   // a phone number never reaches the backend's log
}

}  // namespace
