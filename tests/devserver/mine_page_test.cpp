// The user page against the development backend in this process: the
// child's record drawn with its masked number, an unpaid order listed in
// the bought courses, and the three profile edits stored on the backend
// (read back with a fresh user-info request) and on the page.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DevServerFixture.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/UIManager.h"
#include "hud/mine/MineUI.h"
#include "platform/gui/UIPackage.h"
#include "server/api/GetUserInfoRequest.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateCourseOrderRequest.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/api/catalogue/UpdateUserSchoolRequest.h"
#include "ui/ViewCom/UI_Mine.h"
#include "ui/ViewCom/UI_YiGouMaimc.h"
#include "ui/ViewCom/ViewComBinder.h"

namespace {

using namespace devtest;

// Drives the user page through its own controls and checks each edit in the shared user data and
// in a fresh reply from the backend. The test first gives the account a nickname, a school and an
// unpaid order by direct requests, copies the resulting record into UserInfo::myUserData(), and
// only then opens the window. Each later edit waits until myUserData() holds the new value before
// the page or record() is read.
class DevServerMinePageTest : public DevServerTest {
 protected:
  // A bad code is recorded without stopping the test, since gtest's fatal assertions cannot be
  // used in a function that returns a value. The caller then compares whatever data the reply
  // carried.
  Vesk::API::UserDataVo record() {
    auto got = send<Vesk::API::GetUserInfoRequest>();
    EXPECT_EQ(got.reply.code, 200);
    return got.reply.data;
  }
};

TEST_F(DevServerMinePageTest, AnUnpaidOrderIsListedAndEachEditIsStoredOnTheBackendAndThePage) {
  startServer();
  ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
  // Binding comes before the window is opened, because the cast of the order row to UI_YiGouMaimc
  // further down needs the typed classes.
  ViewCom::ViewComBinder::BindAll();
  login();
  ASSERT_EQ(send<Vesk::API::UpdateUserNicknameRequest>(std::optional<std::string>("小明")).reply.code, 200);
  ASSERT_EQ(send<Vesk::API::UpdateUserSchoolRequest>(std::optional<std::string>("实验小学")).reply.code, 200);
  // The row read back below shows these numbers as text: 10 becomes 一年级(上) and 3 becomes 3单元.
  ASSERT_EQ(send<Vesk::API::UpdateCourseOrderRequest>(10, 3, std::optional<std::string>("一年级上册·第三单元"))
                .reply.code,
            200);
  UserInfo::myUserData() = record();

  ModulesManager::instence().open<MineUI>();
  MineUI* window = ModulesManager::instence().getModule<MineUI>();
  ASSERT_NE(window, nullptr);
  ViewCom::UI_Mine* ui = window->UI_Mine;
  ASSERT_NE(ui, nullptr);
  // The order list arrives some frames after the window opens. This log line marks its arrival;
  // counting the rows earlier could find none.
  ASSERT_TRUE(eng().runUntil([&] { return log.count("data count: 1") > 0; }));
  frames(1);
  EXPECT_EQ(ui->Nick->text(), "小明");
  EXPECT_EQ(ui->Shcool->text(), "实验小学");
  // Characters 3 to 6 give way to four stars, so the masked text is as long as the number.
  EXPECT_EQ(ui->BindPhoneTxt->text(), std::string(kPhone).substr(0, 3) + "****" + std::string(kPhone).substr(7));

  ViewCom::UI_YiGouKeCheng* panel = ui->Shoppinged;
  EXPECT_EQ(panel->GouMaiZhuangTai->selectedPage(), "已有购买课程");
  ASSERT_EQ(panel->BuyCourses->numItems(), 1) << "placed, not paid, listed";
  auto* row = dynamic_cast<ViewCom::UI_YiGouMaimc*>(panel->BuyCourses->getChildAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Grade->text(), "一年级(上)");
  EXPECT_EQ(row->Subject->text(), "3单元");
  EXPECT_EQ(row->Price->text(), "99.00");
  EXPECT_EQ(row->Cash->text(), "49.00");
  EXPECT_EQ(row->Detail->text(), "一年级上册·第三单元");
  // The time differs from run to run, so it is only required to be present and not the year 1 date
  // of an unset value.
  EXPECT_FALSE(row->Time->text().empty());
  EXPECT_NE(row->Time->text(), "0001/1/1 0:00:00") << "the backend's time reads";

  ui->Account->dispatchClick();
  ui->AmendName->dispatchClick();
  ui->NickTxt->setText("小红");
  ui->DoneName->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->username == "小红"; }));
  frames(1);
  EXPECT_EQ(ui->Nick->text(), "小红");
  // myUserData() is this process's copy; only a new request shows that the backend kept the name.
  EXPECT_EQ(record().username, "小红");

  ui->AmendSchool->dispatchClick();
  ui->SchoolTxt->setText("第二小学");
  ui->DoneSchool->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->school == "第二小学"; }));
  EXPECT_EQ(record().school, "第二小学");

  ui->AmendGrade->dispatchClick();
  // The index counts from zero: 3 is stored as grade 3 and shown as 四年级, the fourth year. The
  // order above numbers its grades differently.
  ui->GradeGroup->Grades->setSelectedIndex(3);
  ui->GradeGroup->Close->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->grade == 3; }));
  frames(1);
  EXPECT_EQ(record().grade, 3);
  EXPECT_EQ(ui->Grade->text(), "四年级");
  EXPECT_EQ(ui->c1->selectedPage(), "个人信息");

  ModulesManager::instence().close<MineUI>(true);
  frames(1);
}

}  // namespace
