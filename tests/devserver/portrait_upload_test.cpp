// The portrait chooser against the development backend in this process: a
// girl sees the girls' figures from the backend's store, and the figure
// tapped before leaving is what the backend keeps.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "DevServerFixture.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/portrait/ImageUI.h"
#include "hud/portrait/ImageView.h"
#include "platform/gui/UIPackage.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserInfoRequest.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/map/MapUI.h"

namespace {

using namespace devtest;

// Walks one portrait change through the window and checks it on both sides. The account is first
// given portrait g2 by a direct request, and the fetched record is copied into the shared user
// data before the window opens. A tap only changes the figure on show; the test then presses Back
// and waits for the shared record to change, and a fresh request shows what was stored.
class DevServerPortraitTest : public DevServerTest {};

TEST_F(DevServerPortraitTest, TheTappedFigureIsWhatTheBackendKeeps) {
  startServer([](devserver::Options& o) { o.storeFolder = SAMPLE_COURSE_STORE; });
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  ViewCom::ViewComBinder::BindAll();
  login();
  auto updated = send<Vesk::API::UpdateUserInfoRequest>(2, std::optional<std::string>("g2"),
                                                        std::optional<std::string>("小红"), 110100,
                                                        std::optional<std::string>("第二小学"), 0);
  ASSERT_EQ(updated.reply.code, 200);
  auto record = send<Vesk::API::GetUserInfoRequest>();
  ASSERT_EQ(record.reply.code, 200);
  // The requests sent here bypass the game's own flow, so the reply is put into the shared record
  // by hand.
  UserInfo::myUserData() = record.reply.data;

  ModulesManager::instence().open<ImageUI>();
  ImageUI* window = ModulesManager::instence().getModule<ImageUI>();
  ASSERT_NE(window, nullptr);
  ViewCom::UI_Image* ui = window->UI_Image;
  // Gives an empty name while no figure is hosted or the old one is being destroyed, so a wait
  // cannot match a figure on its way out.
  auto shown = [&] {
    engine::SceneObject* hosted = ui->RoleGroup->SelectRole->nativeObject();
    return hosted && !hosted->isDestroying() ? hosted->name() : std::string();
  };
  ASSERT_TRUE(eng().runUntil([&] { return shown() == "g2"; }, 1200)) << "the present portrait";
  gui::UIList* roles = ui->Roles;
  // Item indices count from 0, so 3 is the fourth figure, g4. It is scrolled into view first
  // because a virtual list has children only for the items around its view, which is also why the
  // index is converted.
  roles->scrollToView(3);
  roles->getChildAt(roles->itemIndexToChildIndex(3))->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return shown() == "g4"; }, 1200));
  ui->Back->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->head_md5 == "g4"; }, 1200));
  EXPECT_EQ(ModulesManager::instence().getModule<ImageUI>(), nullptr);
  EXPECT_TRUE(ModulesManager::instence().isOpen<MapUI>());

  auto stored = send<Vesk::API::GetUserInfoRequest>();
  ASSERT_EQ(stored.reply.code, 200);
  EXPECT_EQ(stored.reply.data.head_md5, "g4");
  EXPECT_EQ(stored.reply.data.username, "小红") << "the portrait alone changed";
  ModulesManager::instence().closeAll();
  frames(1);
}

}  // namespace
