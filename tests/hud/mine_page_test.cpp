// The user page against a scripted loopback server: what it draws from the
// child's record (masked phone, binding, grade, portrait), the three profile
// edits with every outcome (unchanged, stored, refused, lost), the record
// keeping the value that was sent although a redraw reset the editor, the
// doors it opens (messaging app, customer service, settings) and the back key.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "framework/tasks/TaskService.h"
#include "hud/mine/MineCmd.h"
#include "hud/mine/MineTexts.h"
#include "hud/mine/MineUI.h"
#include "hud/setting/SettingUI.h"
#include "platform/engine/Input.h"
#include "platform/host/ScriptedHost.h"
#include "server/native/UnityToNative.h"
#include "ui/ViewCom/UI_Mine.h"

namespace {

using namespace home_hub_test;
using Reply = LoopbackServer::Reply;
// Opening the page asks for the orders too; the fixture answers with an empty list, whose log line
// "data count: 0" is what open() waits for.
constexpr const char* kOrderPath = "/api/v1/course_order";
// The toast for a request that got no answer at all, as opposed to one refused with a code.
const std::string kNet = "无法访问网络,请检查网络连接";

TEST(MineTextsTest, PhoneMaskFigureNamesAndThePortraitAddress) {
  struct Mask {
    std::string phone, shown;
  };
  // Eleven digits keep the first three and the last four: 138, four stars, 5678. Ten digits show
  // no tail although digits follow the seventh. A shorter number keeps what it has in front of the
  // stars, and an empty one stays empty, without stars.
  for (const Mask& m : std::vector<Mask>{{"13812345678", "138****5678"},
                                         {"1381234567", "138****"},
                                         {"138", "138****"},
                                         {"13", "13****"},
                                         {"", ""}}) {
    EXPECT_EQ(MineTexts::MaskPhone(m.phone), m.shown) << m.phone;
  }
  struct Figure {
    std::string head;
    int sex;
    std::string shown;
  };
  // A known name wins over the sex, so g1 stays g1 for sex 1. The numbers 0 and 11 are outside the
  // figures, and extra characters spoil a name; then sex 2 gives g1 and the values 0 and 1 give
  // b1. The result becomes part of the portrait's address, so nothing else may pass through.
  for (const Figure& f : std::vector<Figure>{{"b10", 2, "b10"},
                                             {"g1", 1, "g1"},
                                             {"b11", 0, "b1"},
                                             {"b0", 1, "b1"},
                                             {"../../etc", 2, "g1"},
                                             {"g3x", 2, "g1"},
                                             {"", 2, "g1"}}) {
    Vesk::API::UserDataVo user;
    user.head_md5 = f.head;
    user.sex = f.sex;
    EXPECT_EQ(MineTexts::FigureName(user), f.shown) << f.head << " sex " << f.sex;
  }
}

// Each test starts logged in with the same known record and an empty order list. open() gives the
// page's component, userPuts() shows what reached the server, and waitReplies() holds a test until
// an edit has been answered.
class MinePageTest : public HomeHubFixture {
 protected:
  // The order matters: the base sets up the server used at the end, the host is installed before
  // the native bridge is initialised, and the login comes before the record is changed.
  void SetUp() override {
    HomeHubFixture::SetUp();
    // The host takes ownership of the scripted one; m_host only borrows it to read and clear the
    // recorded calls.
    m_host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    UnityToNative::Init();
    logInLocally();
    auto& u = *UserInfo::myUserData();
    u.school = "实验小学";
    u.phone = "13812345678";
    u.head_md5 = "b3";
    u.sex = 1;
    // Grades count from zero, so 1 is shown as 二年级, the second grade.
    u.grade = 1;
    server->reply("GET", kOrderPath, 200, reply(200, "[]"));
  }
  // The environment belongs to the whole process, so a number set by one test would otherwise
  // reach the next.
  void TearDown() override {
    ::unsetenv("GAME_CUSTOMER_SERVICE_PHONE");
    HomeHubFixture::TearDown();
  }

  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. The result may
  // therefore be null, and callers check it before use.
  ViewCom::UI_Mine* open() {
    modules().open<MineUI>();
    MineUI* w = modules().getModule<MineUI>();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(eng().runUntil([&] { return log.count("data count: 0") > 0; }));
    frames(1);
    return w ? w->UI_Mine : nullptr;
  }
  // Looks the page up without opening it, so null means that it has been closed.
  ViewCom::UI_Mine* ui() {
    MineUI* w = modules().getModule<MineUI>();
    return w ? w->UI_Mine : nullptr;
  }
  // Bodies in the order of arrival, from all edits so far in the test; a second edit therefore
  // makes the list two long.
  std::vector<std::string> userPuts() {
    std::vector<std::string> bodies;
    for (const auto& r : server->requests())
      if (r.path == kUserPath && r.method == "PUT") bodies.push_back(r.body);
    return bodies;
  }
  void back() {
    eng().input().press(engine::Key::Escape);
    frames(1);
    eng().input().release(engine::Key::Escape);
    frames(1);
  }
  /// Runs until the n-th PUT has been answered (its toast or its redraw), then a frame.
  void waitReplies(std::size_t puts, const std::string& line) {
    // The server records a PUT before the client has its answer, so the request alone does not
    // prove that the reply was handled; the log line does. With an empty line only the request is
    // waited for.
    ASSERT_TRUE(eng().runUntil([&] { return userPuts().size() >= puts && (line.empty() || log.count(line) > 0); }));
    frames(2);
  }

  host::ScriptedHost* m_host = nullptr;
};

TEST_F(MinePageTest, TheRecordIsDrawnOnBothPagesAndThePhonePanel) {
  ViewCom::UI_Mine* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->TouXiang->selectedIndex(), 1) << "logged in";
  EXPECT_EQ(page->c1->selectedIndex(), 0);
  EXPECT_EQ(page->Nick->text(), "小明");
  EXPECT_EQ(page->ArcNickTxt->text(), "小明");
  EXPECT_EQ(page->Shcool->text(), "实验小学");
  EXPECT_EQ(page->ArcSchool->text(), "实验小学");
  EXPECT_EQ(page->Grade->text(), "二年级") << "grade 1 by its index";
  EXPECT_EQ(page->ArcGrade->text(), "二年级");
  EXPECT_EQ(page->BindPhoneTxt->text(), "138****5678");
  EXPECT_EQ(page->BindPhoneGroup->PhoneNumTxt->text(), "138****5678");
  EXPECT_EQ(page->IsBindWX->text(), "未绑定");
  EXPECT_EQ(page->NickTxt->text(), "小明");
  EXPECT_EQ(page->SchoolTxt->text(), "实验小学");
  EXPECT_EQ(page->GradeGroup->Grades->selectedIndex(), 1);
  // Both portraits use the small picture: the asset root, icon/avatar/, the figure's name b3 and
  // _min.png.
  const std::string url = AppConfig::ASSET_ROOT_PATH() + "icon/avatar/b3_min.png";
  EXPECT_EQ(page->Head->Loader->url(), url);
  EXPECT_EQ(page->HeadB->Loader->url(), url);

  // Changing the record in place draws nothing by itself; execute() below makes the page read it
  // again.
  UserInfo::myUserData()->head_md5 = "../x";
  UserInfo::myUserData()->sex = 2;
  MineCmd::inst().execute();
  frames(1);
  EXPECT_EQ(page->Head->Loader->url(), AppConfig::ASSET_ROOT_PATH() + "icon/avatar/g1_min.png")
      << "an unknown name shows the first figure of the child's sex";
}

TEST_F(MinePageTest, TheMessagingAppIsStartedInBindingModeOnlyWhenNoneIsBound) {
  for (bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "bound" : "unbound");
    UserInfo::myUserData()->wx_open_id = bound ? "wx-1" : "";
    // The unbound round leaves the flag set, so without this reset the bound round would find it
    // true although its click did nothing.
    tokens().IsWXLoginOrBindWX = false;
    ViewCom::UI_Mine* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsBindWX->text(), bound ? "已绑定" : "未绑定");
    // Drops what the host recorded while the page opened, so that only the click's calls are
    // looked at.
    m_host->clearCalls();
    page->BindWX->dispatchClick();
    EXPECT_EQ(tokens().IsWXLoginOrBindWX, !bound);
    bool bridged = false;
    for (const auto& name : m_host->callNames()) bridged |= name == std::string(UnityToNative::SocialHelperClass) + ".wxLogin";
    EXPECT_EQ(bridged, !bound);
    page->Close->dispatchClick();
    frames(1);
  }
}

TEST_F(MinePageTest, CustomerServiceDialsTheConfiguredNumberAndNothingWithoutOne) {
  // The number comes from the environment, so each round sets or removes it before opening a new
  // page. The empty string stands for a variable that is not set.
  for (const std::string number : {"4001234567", ""}) {
    SCOPED_TRACE(number);
    if (number.empty()) ::unsetenv("GAME_CUSTOMER_SERVICE_PHONE");
    else ::setenv("GAME_CUSTOMER_SERVICE_PHONE", number.c_str(), 1);
    ViewCom::UI_Mine* page = open();
    ASSERT_NE(page, nullptr);
    m_host->clearCalls();
    page->ContactCustomerBtn->dispatchClick();
    auto calls = m_host->callsOf("application.openURL");
    if (number.empty()) {
      EXPECT_TRUE(calls.empty());
    } else {
      // Exactly one call: a single click must not dial twice.
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].args, (std::vector<host::HostValue>{std::string("tel://4001234567")}));
    }
    EXPECT_FALSE(log.contains("4001234567")) << "the number is never logged";
    page->Close->dispatchClick();
    frames(1);
  }
}

TEST_F(MinePageTest, UnchangedEditsSendNothingAndTheGradeIsAlwaysSent) {
  ViewCom::UI_Mine* page = open();
  ASSERT_NE(page, nullptr);
  page->Account->dispatchClick();
  EXPECT_EQ(page->c1->selectedPage(), "个人信息");
  // The editor is opened and confirmed with its text untouched; that returns to the page before at
  // once, with no reply to wait for.
  page->AmendName->dispatchClick();
  EXPECT_EQ(page->c1->selectedPage(), "个人信息—姓名");
  page->DoneName->dispatchClick();
  EXPECT_EQ(page->c1->selectedPage(), "个人信息") << "the page shown before";
  page->AmendSchool->dispatchClick();
  EXPECT_EQ(page->c1->selectedPage(), "个人信息—学校");
  page->DoneSchool->dispatchClick();
  EXPECT_EQ(page->c1->selectedPage(), "个人信息");
  // Gives a request sent by mistake some frames to reach the server before the list is checked for
  // being empty.
  frames(5);
  EXPECT_TRUE(userPuts().empty());

  server->reply("PUT", kUserPath, 200, reply(200, "null"));
  page->AmendGrade->dispatchClick();
  EXPECT_EQ(page->c1->selectedPage(), "个人信息—年级");
  // Closing the grade panel is what confirms the choice, so this click sends the grade even though
  // none was picked.
  page->GradeGroup->Close->dispatchClick();
  waitReplies(1, "[ConnectSuccessed] UpdateUserGrade 1");
  EXPECT_EQ(userPuts(), std::vector<std::string>{R"({"grade":1})"}) << "sent although unchanged";
  EXPECT_EQ(page->c1->selectedPage(), "个人信息");
}

TEST_F(MinePageTest, AStoredEditKeepsTheValueSentAlthoughARedrawResetTheEditor) {
  ViewCom::UI_Mine* page = open();
  ASSERT_NE(page, nullptr);
  // The 300 ms delay keeps the request under way while the redraw below happens; with an immediate
  // answer the order of the two would be left to chance.
  server->replySequence("PUT", kUserPath, {Reply(200, reply(200, "null"), {}, std::chrono::milliseconds(300))});
  page->Account->dispatchClick();
  page->AmendName->dispatchClick();
  page->NickTxt->setText("小红");
  page->DoneName->dispatchClick();
  // The orders arrive in between: the redraw puts the stored name back into the editor.
  MineCmd::inst().execute();
  frames(1);
  // The editor no longer holds the new name here, so the 小红 stored after the answer can only be
  // the value that was sent.
  EXPECT_EQ(page->NickTxt->text(), "小明");
  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->username == "小红"; }));
  frames(1);
  EXPECT_EQ(userPuts(), std::vector<std::string>{R"({"username":"小红"})"});
  EXPECT_EQ(page->Nick->text(), "小红");
  EXPECT_EQ(page->c1->selectedPage(), "个人信息");
}

TEST_F(MinePageTest, EachRefusedOrLostEditToastsKeepsTheRecordAndShowsThePersonalPage) {
  struct Case {
    const char* what;
    Reply answer;
    std::string toast, line;
  };
  // The log lines differ by edit: a code 500 inside an HTTP 200 answer is logged as
  // ConnectSuccessed for the nickname but as ConnectFailed for the grade. Each line must match
  // exactly, because waitReplies() looks for it.
  const std::vector<Case> cases{
      {"name refused", Reply(200, reply(500, "null")), "昵称更改失败 500",
       "[ConnectSuccessed] UpdateUserNickname code 500 msg m"},
      {"name lost", Reply::dropped(), kNet, "[ConnectFailed] UpdateUserNickname code 0 msg response is null"},
      {"school refused", Reply(503), "学校更改失败 503", "[ConnectFailed] UpdateUserSchool code 503 msg Service Unavailable"},
      {"grade refused", Reply(200, reply(500, "null")), "年级更改失败 500", "[ConnectFailed] UpdateUserGrade code 500 msg m"},
  };
  // Runs on through the cases, since userPuts() also holds the PUTs of the earlier ones.
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewCom::UI_Mine* page = open();
    ASSERT_NE(page, nullptr);
    server->replySequence("PUT", kUserPath, {c.answer});
    page->Account->dispatchClick();
    // The start of the case's name picks the edit: "name", "school", and anything else is taken as
    // the grade.
    const std::string what = c.what;
    if (what.starts_with("name")) {
      page->AmendName->dispatchClick();
      page->NickTxt->setText("小红");
      page->DoneName->dispatchClick();
    } else if (what.starts_with("school")) {
      page->AmendSchool->dispatchClick();
      page->SchoolTxt->setText("第二小学");
      page->DoneSchool->dispatchClick();
    } else {
      page->AmendGrade->dispatchClick();
      // Differs from the stored grade 1, so a refused value that got into the record would be
      // noticed below.
      page->GradeGroup->Grades->setSelectedIndex(4);
      page->GradeGroup->Close->dispatchClick();
    }
    waitReplies(++sent, c.line);
    EXPECT_EQ(page->c1->selectedPage(), "个人信息");
    // The toast may come after the log line, so it is waited for; the empty check keeps back()
    // from being called on an empty list.
    EXPECT_TRUE(eng().runUntil([&] { return !toasts().empty() && toasts().back() == c.toast; })) << c.toast;
    EXPECT_EQ(UserInfo::myUserData()->username, "小明");
    EXPECT_EQ(UserInfo::myUserData()->school, "实验小学");
    EXPECT_EQ(UserInfo::myUserData()->grade, 1);
    page->Close->dispatchClick();
    frames(1);
  }
}

TEST_F(MinePageTest, TheBackKeyLeavesASubPageThenClosesThePage) {
  ViewCom::UI_Mine* page = open();
  ASSERT_NE(page, nullptr);
  // The pages are set directly, without the buttons that lead to them. From each of them the back
  // key goes to page 0 and leaves the window open; only from page 0 does it close it.
  for (int sub : {1, 5, 6}) {
    page->c1->setSelectedIndex(sub);
    back();
    ASSERT_NE(ui(), nullptr);
    EXPECT_EQ(page->c1->selectedIndex(), 0) << sub;
  }
  page->BindPhone->dispatchClick();
  EXPECT_EQ(page->c1->selectedIndex(), 6);
  page->BindPhoneGroup->CloseBindPhone->dispatchClick();
  EXPECT_EQ(page->c1->selectedIndex(), 0);
  back();
  EXPECT_EQ(ui(), nullptr) << "closed and destroyed from the main page";
}

TEST_F(MinePageTest, SettingsOpenThroughATaskOfTheMainQueue) {
  ViewCom::UI_Mine* page = open();
  ASSERT_NE(page, nullptr);
  page->Setting->dispatchClick();
  // The click only queues the task; it gets this frame to run and open the settings.
  frames(1);
  EXPECT_TRUE(modules().isOpen<SettingUI>());
  // A task that stayed current would hold up the ones queued after it.
  EXPECT_EQ(TaskService::Instance().task, nullptr) << "the task exited and left the queue free";
}

}  // namespace
