// The account, start-up and system screens of package ViewCom built with
// their generated binding classes: the binder decides what an item is
// built as, every bound member reaches its field, and nested items come
// out as their own binding classes.

#include <gtest/gtest.h>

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
      // Plain items are built as their kind's class (the ripple and insect pictures are images).
      EXPECT_EQ(core::dynamicTypeName(*object),
                item->kind == gui::ObjectKind::Image ? "gui::UIImage" : "gui::UIComponent");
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

}  // namespace
