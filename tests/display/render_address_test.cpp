// The delivery-address list and the new-address form drawn off screen: the
// list with two addresses on a white card over the dimmed scene, each row a
// pale card with its name, phone and street and a red delete button, the
// orange add button below; the form with its region panel shown, the
// chosen province, city and district on the tabs and the districts listed.
// LOOKS_PICTURES=DIR writes the pictures there to be looked at.

#include <gtest/gtest.h>

#include <vector>

#include "ViewComPictureTest.h"
#include "framework/ui/UIManager.h"
#include "hud/address/AddAddressPopup.h"
#include "hud/address/AddressPopup.h"
#include "server/address/AddressMgr.h"
#include "ui/ViewCom/UI_AddAddress.h"
#include "ui/ViewCom/UI_AddressPopup.h"
#include "ui/ViewCom/UI_Button5.h"
#include "ui/ViewCom/UI_DiZhimc.h"

namespace {

constexpr engine::Color32 kScene{94, 140, 74, 255};
constexpr engine::Color32 kCard{255, 255, 255, 255};
constexpr engine::Color32 kText{0x3A, 0x2E, 0x26, 255};
constexpr engine::Color32 kPrimary{0xE8, 0x67, 0x1C, 255};
constexpr engine::Color32 kQuiet{0xF3, 0xE6, 0xD8, 255};
constexpr engine::Color32 kDelete{0xC9, 0x50, 0x3A, 255};

Vesk::API::CityVo region(int id, const char* name, int level, int parent) {
  Vesk::API::CityVo r;
  r.id = id;
  r.region = name;
  r.level = level;
  r.parent_id = parent;
  return r;
}

Vesk::API::AddressVo address(int id, const char* name, const char* phone, const char* street, bool isDefault) {
  Vesk::API::AddressVo a;
  a.id = id;
  a.contact_name = name;
  a.phone_number = phone;
  a.detail_address = street;
  a.is_default = isDefault;
  return a;
}

class AddressPicture : public ViewComPictureTest {
 protected:
  void SetUp() override {
    ViewComPictureTest::SetUp();
    openStage(kScene);
    UIManager::Instance();
  }
};

TEST_F(AddressPicture, TheListWithTwoAddressesOneDefault) {
  ASSERT_NE(AddressPopup::Show(), nullptr);
  // The reply as the address manager broadcasts it.
  AddressMgr::Instance().UserAddressComplete.invoke(
      {address(5, "妈妈", "13800000005", "幸福路1号3幢", false), address(6, "爸爸", "13800000006", "学院路8号", true)});
  shoot("address_list");
  auto* ui = dynamic_cast<ViewCom::UI_AddressPopup*>(UIManager::Instance().top->getChildAt(0));
  ASSERT_NE(ui, nullptr);
  EXPECT_LT(px(20, 20).g, kScene.g * 3 / 4) << "the scene dimmed";
  EXPECT_EQ(at(*ui->getChild("card"), 0.03f, 0.5f), kCard);
  EXPECT_GE(inked(*ui->Title1, kText), 400) << "the title";
  EXPECT_LT(colorDistance(at(*ui->AddAddress, 0.1f, 0.5f), kPrimary), 20) << "the add button";
  EXPECT_FALSE(ui->Title1e->visible());
  ASSERT_EQ(ui->Address->numItems(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* row = dynamic_cast<ViewCom::UI_DiZhimc*>(ui->Address->getChildAt(ui->Address->itemIndexToChildIndex(i)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->selected(), i == 1);
    EXPECT_LT(colorDistance(at(*row, 0.01f, 0.5f), kQuiet), 20) << "the row's card";
    EXPECT_GE(inked(*row->Name, kText), 200) << "the name";
    EXPECT_GE(inked(*row->DeleteBtn, kDelete), 2000) << "the delete button";
  }
}

TEST_F(AddressPicture, TheFormWithItsRegionPanelShown) {
  AddressMgr::Instance().BuildTree({region(1, "浙江", 1, 0), region(11, "杭州", 2, 1), region(111, "西湖区", 3, 11),
                                    region(112, "余杭区", 3, 11), region(113, "拱墅区", 3, 11), region(2, "江苏", 1, 0)});
  AddAddressPopup* form = AddAddressPopup::Show();
  ASSERT_NE(form, nullptr);
  ViewCom::UI_AddAddress* ui = form->m_ui;
  ui->Name->setText("妈妈");
  ui->PhoneNum->setText("13800000005");
  ui->AddressInfo->setText("幸福路1号3幢");
  ui->AddressBtn->dispatchClick();
  // Province, then city: the list is on the districts.
  for (int pick : {0, 0}) ui->AddressInfos->getChildAt(ui->AddressInfos->itemIndexToChildIndex(pick))->dispatchClick();
  shoot("address_form_regions");
  EXPECT_EQ(ui->SuoZaiDi->selectedPage(), "显示");
  EXPECT_EQ(ui->AddressTxt->text(), "浙江杭州");
  EXPECT_EQ(ui->AddressInfos->numItems(), 3);
  EXPECT_TRUE(ui->Btn0->visible());
  EXPECT_TRUE(ui->Btn1->visible());
  EXPECT_FALSE(ui->Btn2->visible());
  EXPECT_EQ(at(*ui->getChild("panel"), 0.5f, 0.05f), kCard);
  EXPECT_GE(inked(*ui->Btn0->titile, kText), 150) << "the province tab";
  EXPECT_GE(inked(*ui->AddressTxt, kText), 300) << "the region text";
  EXPECT_GE(inked(*ui->AddressInfos->getChildAt(0), kText), 300) << "a district";
}

}  // namespace
