// The account, start-up and system screens of package ViewCom built with
// their generated binding classes: the binder decides what an item is
// built as, every bound member reaches its field, and nested items come
// out as their own binding classes; the word card topic keeps its keys,
// cards and pages under the names its views look up and select.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/TypeName.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_BindPhone.h"
#include "ui/ViewCom/UI_BindPhoneOtherLogin.h"
#include "ui/ViewCom/UI_InputUerInfo.h"
#include "ui/ViewCom/UI_Login.h"
#include "ui/ViewCom/UI_RigisterRoleItem.h"
#include "ui/ViewCom/UI_VersionPopup.h"
#include "ui/ViewCom/UI_WordCardTopic.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

class ViewComBindings : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  }
  std::size_t objects() const { return gui::UIRuntime::instance().objectCount(); }
};

std::vector<std::string> pageNames(const gui::Controller& c) {
  std::vector<std::string> names;
  for (const auto& page : c.pages()) names.push_back(page.name);
  return names;
}

/// The members of the two phone-binding screens, which are the same.
template <class Screen>
void expectBindPhoneMembers(Screen* screen) {
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->BangDingShouJiHao, nullptr);
  EXPECT_EQ(screen->BangDingShouJiHao->name(), "绑定手机号");
  EXPECT_EQ(&screen->BangDingShouJiHao->owner(), screen);
  EXPECT_EQ(pageNames(*screen->BangDingShouJiHao),
            (std::vector<std::string>{"获取验证码", "等待验证码", "超时"}));

  const std::pair<gui::UIObject*, const char*> children[] = {
      {screen->Back2, "Back2"},
      {screen->DonePhoneBtn, "DonePhoneBtn"},
      {screen->PhoneNumTxt, "PhoneNumTxt"},
      {screen->PhoneNum, "PhoneNum"},
      {screen->LoginBtn, "LoginBtn"},
      {screen->VerifyCodeTxt, "VerifyCodeTxt"},
      {screen->GetVerifyCodeBtn, "GetVerifyCodeBtn"},
      {screen->ReGetVerifyCodeBtn, "ReGetVerifyCodeBtn"},
      {screen->CountNumTxt, "CountNumTxt"},
  };
  for (const auto& [child, name] : children) {
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->name(), name);
    EXPECT_EQ(child->parent(), screen) << name;
  }
  // The phone field is a text, not an input: the two must not be confused.
  EXPECT_EQ(screen->PhoneNum->kind(), gui::ObjectKind::Text);
  EXPECT_EQ(screen->PhoneNumTxt->restrict(), "[0-9]");
  EXPECT_EQ(screen->PhoneNumTxt->maxLength(), 11);
  EXPECT_EQ(screen->VerifyCodeTxt->restrict(), "[0-9]");
  EXPECT_EQ(screen->VerifyCodeTxt->maxLength(), 6);
}

TEST_F(ViewComBindings, CreateInstanceNeedsTheBinderAndThenBindsEveryMember) {
  const std::size_t before = objects();
  EXPECT_THROW(ViewCom::UI_BindPhone::CreateInstance(), gui::InvalidCastError);
  EXPECT_GT(objects(), before) << "the plain object is built, then disposed";
  frames(1);
  EXPECT_EQ(objects(), before);

  ViewCom::ViewComBinder::BindAll();
  expectBindPhoneMembers(ViewCom::UI_BindPhone::CreateInstance());
  expectBindPhoneMembers(ViewCom::UI_BindPhoneOtherLogin::CreateInstance());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ViewComBindings, EveryItemWithAClassIsBuiltAsItsClassAndTheOthersStayPlain) {
  ViewCom::ViewComBinder::BindAll();
  const gui::UIPackage* package = gui::UIPackage::getByName("ViewCom");
  int classes = 0;
  for (const auto& item : package->items()) {
    SCOPED_TRACE(item->name);
    if (item->isPicture) continue;   // names a file; makes no object
    gui::UIObject* object = gui::UIPackage::createObject("ViewCom", item->name);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->resourceURL(), item->url());
    if (item->json.contains("class")) {
      ++classes;
      EXPECT_TRUE(gui::UIObjectFactory::hasPackageItemExtension(item->url()));
      EXPECT_EQ(core::dynamicTypeName(*object), "ViewCom::" + item->json["class"].get<std::string>());
    } else {
      // Plain items are built as their kind's class (the ripple and insect pictures are images, the
      // address form's region rows plain buttons).
      const char* plain = item->kind == gui::ObjectKind::Image    ? "gui::UIImage"
                          : item->kind == gui::ObjectKind::Button ? "gui::UIButton"
                                                                  : "gui::UIComponent";
      EXPECT_EQ(core::dynamicTypeName(*object), plain);
    }
    object->dispose();
  }
  EXPECT_GT(classes, 0) << "the package holds classes";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ViewComBindings, NestedItemsAreBuiltAsTheirBindingClasses) {
  ViewCom::ViewComBinder::BindAll();

  auto* popup = ViewCom::UI_VersionPopup::CreateInstance();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->ProgressLoader, nullptr);
  EXPECT_EQ(popup->ProgressLoader->parent(), popup);
  EXPECT_EQ(popup->ProgressLoader->name(), "ProgressLoader");
  ASSERT_NE(popup->ProgressLoader->Mask, nullptr);
  EXPECT_EQ(popup->ProgressLoader->Mask->fillMethod(), "horizontal");
  EXPECT_EQ(popup->ProgressLoader->Mask->fillAmount(), 0.0f);
  EXPECT_NE(popup->ProgressLoader->t0, nullptr);
  ASSERT_NE(popup->TxtCom, nullptr);
  EXPECT_NE(popup->TxtCom->Content, nullptr);

  auto* info = ViewCom::UI_InputUerInfo::CreateInstance();
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->SelectCity, nullptr);
  EXPECT_EQ(info->SelectCity->parent(), info);
  ASSERT_NE(info->RoleGroup, nullptr);
  EXPECT_EQ(info->RoleGroup->name(), "RoleGroup");
  EXPECT_EQ(info->RoleGroup->SelectRole->parent(), info->RoleGroup);
  EXPECT_NE(info->RoleGroup->t0, nullptr);
  EXPECT_NE(info->heiban, nullptr);
  EXPECT_NE(info->t1, nullptr);
  // List rows come from the list's default item: role items, as their class.
  info->Roles->setNumItems(3);
  ASSERT_EQ(info->Roles->numChildren(), 3);
  for (gui::UIObject* row : info->Roles->children()) {
    auto* role = dynamic_cast<ViewCom::UI_RigisterRoleItem*>(row);
    ASSERT_NE(role, nullptr) << core::dynamicTypeName(*row);
    EXPECT_NE(role->Loader, nullptr);
  }

  auto* login = ViewCom::UI_Login::CreateInstance();
  ASSERT_NE(login, nullptr);
  ASSERT_NE(login->ProtoGroup, nullptr);
  EXPECT_FALSE(login->ProtoGroup->visible());
  EXPECT_NE(login->ProtoGroup->AgreeBtn, nullptr);
  EXPECT_EQ(login->ConfirmBtn->mode(), gui::ButtonMode::Check);
}

TEST_F(ViewComBindings, TheWordCardTopicKeepsItsKeysCardsAndPagesUnderTheNamesItsViewsUse) {
  ViewCom::ViewComBinder::BindAll();
  auto* ui = ViewCom::UI_WordCardTopic::CreateInstance();
  ASSERT_NE(ui, nullptr);

  // The controller "c1" and the key "c1" side by side, neither lookup giving the other.
  ASSERT_NE(ui->c1, nullptr);
  EXPECT_EQ(&ui->c1->owner(), ui);
  ASSERT_NE(ui->c1_2, nullptr);
  EXPECT_EQ(ui->c1_2->name(), "c1");
  EXPECT_EQ(ui->getChild("c1"), ui->c1_2);
  EXPECT_EQ(ui->getController("c1"), ui->c1);

  // The spelling view finds key i as "c{i}": it must be the bound key of that name.
  ViewCom::UI_JianPanAnNiu1* const bound[] = {ui->c0,  ui->c1_2, ui->c2,  ui->c3,  ui->c4,  ui->c5,
                                              ui->c6,  ui->c7,   ui->c8,  ui->c9,  ui->c10, ui->c11,
                                              ui->c12, ui->c13,  ui->c14, ui->c15, ui->c16};
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE("key " + std::to_string(i));
    ASSERT_NE(bound[i], nullptr);
    EXPECT_EQ(ui->getChild("c" + std::to_string(i)), bound[i]);
    EXPECT_NE(bound[i]->popStyle, nullptr);
    EXPECT_NE(bound[i]->DBCard, nullptr);
    EXPECT_NE(bound[i]->DBCard1, nullptr);
    EXPECT_NE(bound[i]->DBCard, bound[i]->DBCard1) << "two holders, two anchors";
    EXPECT_NE(bound[i]->Zou, nullptr);
    ASSERT_NE(bound[i]->JuSang, nullptr);
    EXPECT_EQ(bound[i]->JuSang->name(), "沮喪");
    ASSERT_NE(bound[i]->GaoXing, nullptr);
    EXPECT_EQ(bound[i]->GaoXing->name(), "高興");
  }

  // The faces and the choice group reach every member the views touch.
  ViewCom::UI_GenDuKamc2* read = ui->ReadCard;
  ViewCom::UI_aTianKongKamc* fill = ui->FillCard;
  ViewCom::UI_aXuanZeKamc* group = ui->CardGroup;
  ASSERT_TRUE(read && fill && group && ui->VoiceWare && ui->CountDown && ui->Life && ui->Time);
  ASSERT_TRUE(read->Card && read->Times && read->ZhengQueDongHua && read->CuoWuDongHua && read->Zou &&
              read->Pao && read->ChuChangDongHua);
  ASSERT_TRUE(read->JuSang && read->GaoXing);
  EXPECT_EQ(read->JuSang->name(), "沮喪");
  EXPECT_EQ(read->GaoXing->name(), "高興");
  EXPECT_TRUE(read->Card->DBCard && read->Card->Loader && read->Card->CN && read->Card->EN && read->Card->Ipa);
  ASSERT_TRUE(fill->Card && fill->Times && fill->ZhengQueDongHua && fill->CuoWuDongHua);
  EXPECT_TRUE(fill->Card->c1 && fill->Card->Loader && fill->Card->CN && fill->Card->Answer && fill->Card->Delete &&
              fill->Card->Done && fill->Card->a200 && fill->Card->CounterTxt);
  EXPECT_EQ(fill->Card->Answer->kind(), gui::ObjectKind::RichText) << "the tips are colour marks";
  ASSERT_TRUE(group->Time && group->Time->t0 && group->ZhengQueDongHua && group->CuoWuDongHua);
  ViewCom::UI_XuanZeKamc* const cards[] = {group->Card0, group->Card1, group->Card2, group->Card3};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("card " + std::to_string(i));
    ASSERT_NE(cards[i], nullptr);
    EXPECT_EQ(group->getChild("Card" + std::to_string(i)), cards[i]);
    ASSERT_TRUE(cards[i]->c1 && cards[i]->Loader && cards[i]->CN && cards[i]->EN && cards[i]->Response &&
                cards[i]->Result);
    EXPECT_TRUE(cards[i]->Response->c1 && cards[i]->Response->t2);
    EXPECT_TRUE(cards[i]->Result->c1 && cards[i]->Result->t0 && cards[i]->Result->t1);
  }

  // Every page the views select by name is there (a name that is not is logged and changes nothing).
  struct Pages {
    const char* what;
    gui::Controller* controller;
    std::vector<std::string> names;
  };
  const Pages kPages[] = {
      {"the variant pages", ui->c1, {"默认", "直接读", "跟读", "填空", "选择"}},
      {"the wave", ui->VoiceWareCtrl, {"显示", "隐藏"}},
      {"the reading time bar", read->XueCao, {"隐藏"}},
      {"the spelling time bar", fill->XueCao, {"显示"}},
      {"a key", ui->c0->popStyle, {"正常", "灰色"}},
      {"a choice card", cards[0]->c1, {"默认", "选择效果"}},
      {"a choice card's mark", cards[0]->Result->c1, {"选择正确", "选择错误"}},
  };
  for (const Pages& p : kPages) {
    SCOPED_TRACE(p.what);
    ASSERT_NE(p.controller, nullptr);
    const std::vector<std::string> names = pageNames(*p.controller);
    for (const std::string& name : p.names) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(ui->c1->selectedPage(), "默认");
  EXPECT_EQ(ui->VoiceWareCtrl->selectedPage(), "隐藏") << "no wave until a recording runs";
  // A tapped card goes to index 1 and then to "选择效果": both must show the tap's look.
  EXPECT_EQ(pageNames(*cards[0]->c1)[1], "选择效果");
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
