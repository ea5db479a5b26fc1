// The new-address form (AddAddressPopup and its twin AddAddressPopupH)
// against a loopback server: the region panel's levels forward and back,
// Done without a district, a refused or failed create, and a success that
// reloads the open list and closes the form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/AddressPopupFixture.h"
#include "ui/ViewCom/UI_Button5.h"

namespace {

using namespace address_test;

template <class T>
class AddressFormTest : public AddressPopupFixture {
 protected:
  using Form = typename T::Form;
  using FormUI = typename T::FormUI;

  /// Opens the form and runs until its region list shows the provinces.
  FormUI* open() {
    form = Form::Show();
    EXPECT_NE(form, nullptr);
    EXPECT_TRUE(eng().runUntil([&] { auto* ui = one<FormUI>(); return ui && ui->AddressInfos->numItems() > 0; }, 300));
    frames(1);
    return one<FormUI>();
  }
  /// The titles of the region list's rows.
  std::vector<std::string> entries(FormUI* ui) {
    std::vector<std::string> out;
    for (int i = 0; i < ui->AddressInfos->numItems(); ++i)
      if (auto* b = dynamic_cast<gui::UIButton*>(row(ui->AddressInfos, i))) out.push_back(b->title());
    return out;
  }
  /// The tabs shown, as their titles, with "*" on the selected one.
  std::vector<std::string> tabs(FormUI* ui) {
    std::vector<std::string> out;
    for (auto* tab : {ui->Btn0, ui->Btn1, ui->Btn2, ui->Btn3})
      if (tab->visible()) out.push_back(tab->titile->text() + (tab->selected() ? "*" : ""));
    return out;
  }
  void pick(FormUI* ui, int index) { row(ui->AddressInfos, index)->dispatchClick(); }
  void tab(FormUI* ui, int level) {
    ui->getChild("Btn" + std::to_string(level))->dispatchClick();
  }

  Form* form = nullptr;
};

TYPED_TEST_SUITE(AddressFormTest, Twins);

TYPED_TEST(AddressFormTest, ItOpensOnTheFirstProvince) {
  auto* ui = this->open();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->c2->selectedIndex(), 0);
  EXPECT_EQ(ui->c2->pageCount(), 4);
  EXPECT_EQ(this->entries(ui), (std::vector<std::string>{"浙江", "江苏"}));
  EXPECT_EQ(ui->AddressInfos->selectedIndex(), 0);
  EXPECT_EQ(this->tabs(ui), (std::vector<std::string>{"浙江*"}));
  EXPECT_EQ(ui->AddressTxt->text(), "浙江");
  EXPECT_EQ(ui->AddressTxtInfo->text(), "浙江");
  EXPECT_EQ(this->form->address, (std::vector<int>{0, -1, -1, -1}));
  // The region panel opens and closes on its buttons.
  EXPECT_EQ(ui->SuoZaiDi->selectedPage(), "默认");
  ui->AddressBtn->dispatchClick();
  EXPECT_EQ(ui->SuoZaiDi->selectedPage(), "显示");
  EXPECT_TRUE(ui->AddressInfos->visible());
  ui->Close->dispatchClick();
  EXPECT_EQ(ui->SuoZaiDi->selectedPage(), "默认");
}

TYPED_TEST(AddressFormTest, LevelsGoForwardOnAPickAndBackOnATab) {
  auto* ui = this->open();
  ASSERT_NE(ui, nullptr);
  struct Step {
    const char* name;
    int tab;   // a tab tapped, or -1
    int pick;  // an entry picked, or -1
    int level;
    std::vector<std::string> entries, tabs;
    const char* text;
    int selected;
  };
  const Step steps[] = {
      {"province", -1, 0, 1, {"杭州", "宁波"}, {"浙江", ""}, "浙江", -1},
      {"city", -1, 1, 2, {"海曙区"}, {"浙江", "宁波", ""}, "浙江宁波", -1},
      {"district: the list stays", -1, 0, 2, {"海曙区"}, {"浙江", "宁波", "海曙区*"}, "浙江宁波海曙区", -1},
      {"tab 1", 1, -1, 1, {"杭州", "宁波"}, {"浙江", "宁波*"}, "浙江宁波", 1},
      {"tab 0", 0, -1, 0, {"浙江", "江苏"}, {"浙江*"}, "浙江", 0},
      {"another province", -1, 1, 1, {"南京"}, {"江苏", ""}, "江苏", -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.tab >= 0) this->tab(ui, s.tab);
    if (s.pick >= 0) this->pick(ui, s.pick);
    EXPECT_EQ(ui->c2->selectedIndex(), s.level);
    EXPECT_EQ(this->entries(ui), s.entries);
    EXPECT_EQ(ui->AddressTxt->text(), s.text);
    EXPECT_EQ(ui->AddressTxtInfo->text(), s.text);
    EXPECT_EQ(ui->AddressInfos->selectedIndex(), s.selected);
    // A tab shows only once its level is chosen; the current level's tab is
    // selected even while it has no choice yet (it is then hidden).
    std::vector<std::string> shown = this->tabs(ui);
    std::vector<std::string> expected;
    for (const auto& t : s.tabs)
      if (!t.empty()) expected.push_back(t);
    EXPECT_EQ(shown, expected);
  }
}

TYPED_TEST(AddressFormTest, DoneWithoutADistrictSendsNothing) {
  auto* ui = this->open();
  ASSERT_NE(ui, nullptr);
  ui->Done->dispatchClick();      // a province only
  this->pick(ui, 0);
  this->pick(ui, 0);              // 浙江杭州, no district
  ui->Done->dispatchClick();
  this->frames(10);
  EXPECT_EQ(this->sent("POST", kAddressPath), 0u);
  EXPECT_EQ(this->template one<typename TestFixture::FormUI>(), ui);
}

TYPED_TEST(AddressFormTest, ACreateSendsTheFormAndItsReplyDecides) {
  struct Case {
    const char* name;
    LoopbackReply answer;
    bool closes;
    std::vector<std::string> alerts, toasts;
    const char* logged;
  };
  const Case cases[] = {
      {"created", {200, reply(200, "null")}, true, {}, {}, "[ConnectSuccessed] CreateNewAddress m"},
      {"refused", {200, reply(422, "null")}, false, {"新增地址失败 422"}, {},
       "[ConnectSuccessed] CreateNewAddress code 422 msg m"},
      {"failed", {500, ""}, false, {}, {"新增地址失败 500"}, "[ConnectFailed] CreateNewAddress code 500 msg Internal Server Error"},
      {"unanswered", LoopbackReply::dropped(), false, {}, {kNetworkText}, "[ConnectFailed] CreateNewAddress code 0 msg response is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    this->restart();
    this->server->replySequence("POST", kAddressPath, {c.answer});
    this->server->replySequence("GET", kAddressPath,
                                {{200, addressList({})}, {200, addressList({address(7, "奶奶", true)})}});
    // The twin's list is open below: a success reaches it.
    auto* list = TypeParam::List::Show();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(this->eng().runUntil([&] { return this->sent("GET", kAddressPath) == 1u; }, 300));
    this->frames(5);
    auto* ui = this->open();
    ASSERT_NE(ui, nullptr);
    ui->Name->setText("奶奶");
    ui->PhoneNum->setText("13900000000");
    ui->AddressInfo->setText("幸福路2号");
    this->pick(ui, 0);
    this->pick(ui, 1);
    this->pick(ui, 0);   // 浙江宁波海曙区
    ui->Done->dispatchClick();
    ASSERT_TRUE(this->eng().runUntil([&] {
      return this->sent("POST", kAddressPath) >= 1u &&
             (this->template onTop<typename TestFixture::FormUI>().empty() || !this->alerts().empty() ||
              !this->toasts().empty());
    }, 3000));
    ASSERT_TRUE(this->eng().runUntil([&] { return list->m_ui->c1->selectedPage() == "有地址"; }, c.closes ? 300 : 10) ==
                c.closes);
    // One create (an unanswered one is retried before it fails).
    EXPECT_EQ(this->sent("POST", kAddressPath) == 1u, c.answer.dropConnection == false);
    const auto requests = this->server->requests();
    for (const auto& r : requests)
      if (r.method == "POST" && r.path == kAddressPath) {
        EXPECT_NE(r.body.find(R"("region_id":121)"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find(R"("region_address":"浙江宁波海曙区")"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find(R"("detail_address":"幸福路2号")"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find(R"("contact_name":"奶奶")"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find(R"("phone_number":"13900000000")"), std::string::npos) << r.body;
      }
    EXPECT_EQ(this->alerts(), c.alerts);
    EXPECT_EQ(this->toasts(), c.toasts);
    EXPECT_TRUE(this->log.contains(c.logged));
    EXPECT_EQ(this->sent("GET", kAddressPath), c.closes ? 2u : 1u);
    if (c.closes) {
      EXPECT_TRUE(this->template onTop<typename TestFixture::FormUI>().empty());
      EXPECT_EQ(list->addressVos.size(), 1u);
    } else {
      // The form stays with what was typed and chosen.
      ASSERT_EQ(this->template one<typename TestFixture::FormUI>(), ui);
      EXPECT_EQ(ui->Name->text(), "奶奶");
      EXPECT_EQ(ui->PhoneNum->text(), "13900000000");
      EXPECT_EQ(ui->AddressInfo->text(), "幸福路2号");
      EXPECT_EQ(ui->AddressTxtInfo->text(), "浙江宁波海曙区");
    }
  }
}

}  // namespace
