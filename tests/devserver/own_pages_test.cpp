// The child's own pages against the development backend in this process,
// as a child and a parent use them on screen: from the home hub the user
// page, where the nickname is changed (the backend and the page agree),
// back to the hub; the portrait chooser, where a figure is tapped and
// leaving uploads it (the backend's portrait name); then the user page's
// settings, where the parent logs out: only the login screen is left and
// the tokens are gone.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MapWalkFixture.h"
#include "hud/mine/MineUI.h"
#include "hud/portrait/ImageUI.h"
#include "hud/setting/SettingUI.h"
#include "server/account/LoginUI.h"
#include "server/api/GetUserInfoRequest.h"
#include "ui/ViewCom/UI_Image.h"
#include "ui/ViewCom/UI_Map.h"
#include "ui/ViewCom/UI_Mine.h"
#include "ui/ViewCom/UI_Setting.h"

namespace {

using namespace devtest;

class OwnPagesOnBackend : public MapWalkOnBackend {
 protected:
  OwnPagesOnBackend() : MapWalkOnBackend(48) {}

  /// Taps `target` where it is drawn and runs a frame.
  void tap(gui::UIObject* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(tapped(*target)) << target->name() << " takes the tap";
    frames(1);
  }
  /// The user record as a new device would read it from the backend.
  Vesk::API::UserDataVo stored() {
    auto sent = send<Vesk::API::GetUserInfoRequest>();
    EXPECT_EQ(sent.reply.code, 200);
    return sent.reply.data;
  }
  ViewCom::UI_Mine* minePage() {
    MineUI* window = modules().getModule<MineUI>();
    return window && !window->isDisposed() ? window->UI_Mine : nullptr;
  }
};

TEST_F(OwnPagesOnBackend, TheChildRenamesChoosesAFigureAndTheParentLogsOut) {
  signIn();
  ASSERT_EQ(send<Vesk::API::UpdateUserNicknameRequest>(std::optional<std::string>("小明")).reply.code, 200);
  bool named = false;
  TokenMgr::Instance().GetUserInfo([&] { named = true; });
  ASSERT_TRUE(eng().runUntil([&] { return named; }));
  MapUI* hubWindow = openHub();
  ASSERT_TRUE(hubWindow && hubWindow->UI_Map);
  ViewCom::UI_Map* hub = hubWindow->UI_Map;
  ASSERT_TRUE(hub->Mine && hub->Image);

  // --- The user page: the account page's name editor, a new nickname, stored on the backend and shown.
  tap(hub->Mine);
  ViewCom::UI_Mine* mine = nullptr;
  ASSERT_TRUE(eng().runUntil([&] { return (mine = minePage()) != nullptr; }, 30 * 2));
  frames(2);
  EXPECT_EQ(mine->Nick->text(), "小明");
  tap(mine->Account);
  tap(mine->AmendName);
  ASSERT_EQ(mine->c1->selectedPage(), "个人信息—姓名");
  mine->NickTxt->setText("小红");
  tap(mine->DoneName);
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->username == "小红"; }, 30 * 10));
  frames(2);
  EXPECT_EQ(mine->c1->selectedPage(), "个人信息");
  EXPECT_EQ(mine->Nick->text(), "小红");
  EXPECT_EQ(mine->ArcNickTxt->text(), "小红");
  EXPECT_EQ(stored().username, "小红");
  tap(mine->CloseAccount);
  tap(mine->Close);
  ASSERT_TRUE(eng().runUntil([&] { return !modules().isOpen<MineUI>(); }, 30 * 2));
  EXPECT_TRUE(modules().isOpen<MapUI>()) << "back on the hub";

  // --- The portrait chooser: a figure of the strip tapped; leaving uploads it and returns to the hub.
  tap(hub->Image);
  ImageUI* chooser = nullptr;
  ASSERT_TRUE(eng().runUntil([&] { return (chooser = modules().getModule<ImageUI>()) && chooser->UI_Image; }, 30 * 2));
  gui::UIList* strip = chooser->UI_Image->Roles;
  ASSERT_TRUE(eng().runUntil([&] { return strip->numItems() == 10; }, 30 * 2));
  frames(2);
  const int third = strip->itemIndexToChildIndex(2);
  ASSERT_GE(third, 0);
  tap(strip->getChildAt(third));   // "b3": a new account's child is a boy
  frames(5);
  tap(chooser->UI_Image->Back);
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->head_md5 == "b3"; }, 30 * 10));
  EXPECT_FALSE(modules().isOpen<ImageUI>());
  EXPECT_TRUE(modules().isOpen<MapUI>());
  EXPECT_EQ(stored().head_md5, "b3");

  // --- Settings from the user page; the parent logs out: the login screen alone, the tokens gone.
  hub = modules().getModule<MapUI>()->UI_Map;
  frames(2);
  tap(hub->Mine);
  ASSERT_TRUE(eng().runUntil([&] { return (mine = minePage()) != nullptr; }, 30 * 2));
  frames(2);
  tap(mine->Setting);
  SettingUI* settings = nullptr;
  ASSERT_TRUE(eng().runUntil([&] { return (settings = modules().getModule<SettingUI>()) && settings->UI_Setting; },
                             30 * 5));
  frames(2);
  tap(settings->UI_Setting->LoginOut);
  tap(settings->UI_Setting->ExitDone);
  ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<LoginUI>(); }, 30 * 5));
  frames(2);
  EXPECT_FALSE(modules().isOpen<MapUI>());
  EXPECT_FALSE(modules().isOpen<MineUI>());
  EXPECT_FALSE(modules().isOpen<SettingUI>());
  EXPECT_TRUE(TokenMgr::Instance().access_token.empty());
  EXPECT_TRUE(TokenMgr::Instance().refresh_token.empty());
  EXPECT_FALSE(TokenMgr::Instance().IsLogin());
}

}  // namespace
