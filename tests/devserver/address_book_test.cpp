// The address list and the new-address form against the development
// backend in this process: a new account has no address; two are added
// through the form's region panel (the first becomes the default), a tap
// makes the second the default, its delete button deletes the first, and
// the backend's book holds what the list shows at every step. Both twins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "framework/ui/UIManager.h"
#include "hud/address/AddAddressPopup.h"
#include "hud/address/AddressPopup.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "server/address/AddressMgr.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "ui/ViewCom/UI_AddAddress.h"
#include "ui/ViewCom/UI_AddAddressH.h"
#include "ui/ViewCom/UI_AddressPopup.h"
#include "ui/ViewCom/UI_AddressPopupH.h"
#include "ui/ViewCom/UI_DiZhimc.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace devtest;
using AddressVo = Vesk::API::AddressVo;

template <class ListT, class ListUIT, class FormUIT>
struct Twin {
  using List = ListT;
  using ListUI = ListUIT;
  using FormUI = FormUIT;
};
using Twins = ::testing::Types<Twin<AddressPopup, ViewCom::UI_AddressPopup, ViewCom::UI_AddAddress>,
                               Twin<AddressPopupH, ViewCom::UI_AddressPopupH, ViewCom::UI_AddAddressH>>;

template <class T>
class AddressBookTest : public DevServerTest {
 protected:
  using ListUI = typename T::ListUI;
  using FormUI = typename T::FormUI;

  void SetUp() override {
    DevServerTest::SetUp();
    startServer();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    login();
    AddressMgr::Instance().UserAddressComplete.add(
        core::Handler<const std::vector<AddressVo>&>([this](const std::vector<AddressVo>&) { ++reloads; }));
  }

  template <class U>
  U* onTop() {
    for (gui::UIObject* child : UIManager::Instance().top->children())
      if (auto* item = dynamic_cast<U*>(child); item && !item->isDisposed()) return item;
    return nullptr;
  }
  static gui::UIObject* row(gui::UIList* list, int index) {
    const int child = list->itemIndexToChildIndex(index);
    return child < 0 ? nullptr : list->getChildAt(child);
  }
  /// Names in the list, "*" on the selected row.
  std::vector<std::string> shown(ListUI* ui) {
    std::vector<std::string> out;
    for (int i = 0; i < ui->Address->numItems(); ++i)
      if (auto* r = dynamic_cast<ViewCom::UI_DiZhimc*>(row(ui->Address, i)))
        out.push_back(r->Name->text() + (r->selected() ? "*" : ""));
    return out;
  }
  /// The backend's book, as the list would show it.
  std::vector<std::string> stored() {
    auto sent = send<Vesk::API::GetAllAddressesRequest>();
    EXPECT_EQ(sent.reply.code, 200);
    std::vector<std::string> out;
    for (const AddressVo& a : sent.reply.data.data_list)
      out.push_back(a.contact_name + (a.is_default ? "*" : ""));
    return out;
  }
  /// Runs until a reload past `before` reached the list, and a frame more.
  void reloaded(int before) {
    ASSERT_TRUE(eng().runUntil([&] { return reloads > before; }, 600));
    frames(1);
  }
  /// The list's add button, the form filled and a district chosen, Done.
  void add(ListUI* list, const std::string& name, int district) {
    list->AddAddress->dispatchClick();
    FormUI* form = nullptr;
    ASSERT_TRUE(eng().runUntil([&] { form = onTop<FormUI>(); return form && form->AddressInfos->numItems() > 0; }, 600));
    form->Name->setText(name);
    form->PhoneNum->setText("13800138000");
    form->AddressInfo->setText(name + "家");
    form->AddressBtn->dispatchClick();
    for (int pick : {0, 0, district}) row(form->AddressInfos, pick)->dispatchClick();
    form->Close->dispatchClick();
    const int before = reloads;
    form->Done->dispatchClick();
    reloaded(before);
    EXPECT_EQ(onTop<FormUI>(), nullptr) << "the form closed";
  }

  int reloads = 0;
};

TYPED_TEST_SUITE(AddressBookTest, Twins);

TYPED_TEST(AddressBookTest, AddressesAreAddedMadeDefaultAndDeletedOnTheBackend) {
  ASSERT_NE(TypeParam::List::Show(), nullptr);
  this->reloaded(0);
  auto* list = this->template onTop<typename TestFixture::ListUI>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->c1->selectedPage(), "无地址");

  this->add(list, "妈妈", 1);   // 北京北京市朝阳区, from the shipped region list
  EXPECT_EQ(list->c1->selectedPage(), "有地址");
  EXPECT_EQ(this->shown(list), (std::vector<std::string>{"妈妈*"}));
  this->add(list, "爸爸", 0);
  EXPECT_EQ(this->shown(list), (std::vector<std::string>{"妈妈*", "爸爸"}));
  EXPECT_EQ(this->stored(), this->shown(list));

  int before = this->reloads;
  gui::UIRoot::inst().tapObject(*this->row(list->Address, 1));
  this->reloaded(before);
  EXPECT_EQ(this->shown(list), (std::vector<std::string>{"妈妈", "爸爸*"}));
  EXPECT_EQ(this->stored(), this->shown(list));

  before = this->reloads;
  auto* first = dynamic_cast<ViewCom::UI_DiZhimc*>(this->row(list->Address, 0));
  ASSERT_NE(first, nullptr);
  gui::UIRoot::inst().tapObject(*first->DeleteBtn);
  this->reloaded(before);
  EXPECT_EQ(this->shown(list), (std::vector<std::string>{"爸爸*"}));
  EXPECT_EQ(this->stored(), this->shown(list));

  list->Back->dispatchClick();
  this->frames(2);
  EXPECT_EQ(this->template onTop<typename TestFixture::ListUI>(), nullptr);
}

}  // namespace
