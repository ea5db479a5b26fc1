// The gift station and the claim against the development backend in this
// process: the account is given diamonds and an address first (a new one
// has neither), the station lists the backend's gifts of grade 10 unit 1,
// the picture book (1999, so 19 diamonds) is exchanged and claimed, and the
// backend then holds the shipment at the default address and the account's
// diamonds lowered by the cost.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DevServerFixture.h"
#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeState.h"
#include "framework/module/ModulesManager.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/popups/GiftPopup.h"
#include "platform/core/Dispatcher.h"
#include "platform/gui/UIPackage.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/CreateNewAddressRequest.h"
#include "server/api/catalogue/GetGiftRecievedListRequest.h"
#include "server/api/catalogue/UpdateUserDiamondRequest.h"
#include "ui/ViewCom/UI_GiftGetH.h"
#include "ui/ViewCom/UI_MyGiftItem.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace devtest;

// Starts each test with a running server, the UI package loaded, its generated view types bound
// and an account signed in. The test's cast of a list row to UI_MyGiftItem relies on that binding,
// and a failed package load ends the setup before login.
class GiftClaimBackendTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    startServer();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    login();
  }
};

TEST_F(GiftClaimBackendTest, AnExchangedGiftIsShippedToTheDefaultAddressAndItsDiamondsTaken) {
  auto given = send<Vesk::API::UpdateUserDiamondRequest>(0, 30);
  ASSERT_EQ(given.reply.code, 200);
  ASSERT_EQ(given.reply.data.diamond, 30);
  // The device keeps its own diamond count, so it is set to match the backend's 30. emplace
  // replaces the whole record, leaving its other fields at their defaults.
  UserInfo::myUserData().emplace().diamond = 30;
  auto created = send<Vesk::API::CreateNewAddressRequest>(111, std::string("浙江杭州西湖区"), std::string("文三路1号"),
                                                          std::string("妈妈"), std::string("13800000006"));
  ASSERT_EQ(created.reply.code, 200);

  auto card = ShareRecord(MapNode{});
  card->type = MapNodeType::Store;
  card->unit = 1;
  card->state = MapNodeState::Unlocked;
  GiftPopup* popup = GiftPopup::Show(card);
  ASSERT_NE(popup, nullptr);
  // The popup is watched through a weak reference while frames run, so one closed in that time
  // fails the wait instead of being read after it is gone.
  core::WeakRef<GiftPopup> alive(popup);
  ASSERT_TRUE(eng().runUntil([&] { return alive.get() && alive.get()->myGiftVos.size() == 4; }));
  frames(2);
  ASSERT_EQ(popup->myGiftVos[2].cost_price, 1999);
  gui::UIList* list = popup->UI_GiftPopup->Gifts;
  // Item and child indices of a list can differ, so item 2, the gift checked above, is converted
  // before its row is fetched.
  auto* book = dynamic_cast<ViewCom::UI_MyGiftItem*>(list->getChildAt(list->itemIndexToChildIndex(2)));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->Price->text(), "19");
  book->ExchangBtn->dispatchClick();

  auto* window = ModulesManager::instence().getModule<GiftGetUI>();
  ASSERT_NE(window, nullptr);
  ViewCom::UI_GiftGetH* ui = window->UI_GiftGet;
  // The address arrives after the window opens, so submitting waits until the contact name is
  // shown.
  ASSERT_TRUE(eng().runUntil([&] { return ui->Name->text() == "妈妈"; })) << "the first address is the default";
  ui->SubmitBtn->dispatchClick();
  // Waits for 30 - 19 = 11 on the device and also for outstanding work to end, because the local
  // count alone does not prove that the backend has the deduction.
  ASSERT_TRUE(eng().runUntil([&] {
    return UserInfo::myUserData()->diamond == 11 && core::Dispatcher::main().outstandingWork() == 0;
  }));
  frames(2);

  auto shipped = send<Vesk::API::GetGiftRecievedListRequest>();
  ASSERT_EQ(shipped.reply.code, 200);
  ASSERT_EQ(shipped.reply.data.data_list.size(), 1u);
  const auto& shipment = shipped.reply.data.data_list[0];
  EXPECT_EQ(shipment.detail_address, "文三路1号");
  EXPECT_EQ(shipment.contact_name, "妈妈");
  ASSERT_EQ(shipment.collection_gift.size(), 1u);
  EXPECT_EQ(shipment.collection_gift[0].gift_id, 5);
  // Asks the backend afresh, since the device's record was filled in by hand above and would prove
  // nothing about the stored count.
  auto record = send<Vesk::API::GetUserInfoRequest>();
  ASSERT_EQ(record.reply.code, 200);
  EXPECT_EQ(record.reply.data.diamond, 11) << "the backend's count lowered by the cost";
}

}  // namespace
