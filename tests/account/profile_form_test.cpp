// The profile form of a new account: its required fields, what it sends,
// the avatar figures it loads from the sample course's store (served over
// loopback), and the way from a successful send to the home hub.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/icons/MyGLoader.h"
#include "hud/HomeHubFixture.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIRoot.h"
#include "server/account/InputUerInfoUI.h"
#include "server/account/InputUerInfoView.h"
#include "server/address/AddressMgr.h"
#include "server/services/MD5Util.h"
#include "ui/ViewCom/UI_CItyItem.h"
#include "ui/ViewCom/UI_RigisterRoleItem.h"
#include "ui/ViewCom/UI_SelectCityPopup.h"

#ifndef SAMPLE_COURSE_STORE
#error "SAMPLE_COURSE_STORE names the folder that the sample_course target writes"
#endif

namespace fs = std::filesystem;

namespace {

using home_hub_test::reply;
using home_hub_test::userData;

// One path for two jobs: PUT sends the profile and GET reads the user record. This is why sent()
// filters by method as well.
constexpr const char* kInfoPath = "/api/v1/user/info";
constexpr const char* kCityPath = "/api/v1/region/city";

// Reads in binary mode, so package bytes come through unchanged. A file that cannot be opened
// gives an empty text, not an error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Where the store keeps a scrambled avatar package.
std::string avatarFile(const std::string& name) {
  // The hash covers the folder and the suffix too: for "b2" it is taken over "avatar/b2.ab", and
  // the stored file name carries no suffix of its own.
  return "android2018/encrypt/" + MD5Util::MD5Encrypt("avatar/" + name + ".ab");
}

// Runs the form against the real output of the sample course, served by the loopback server. Tests
// open the form, wait for the loading panel to go, and then compare three views of one choice: the
// model's Head, the object hosted by the form and the figures alive in the scene.
class ProfileFormTest : public home_hub_test::HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    serveStore();
  }
  /// A new run against a new server that serves the store again.
  void restart() {
    // The order matters: the engine restart brings the new server, the cache is emptied, and then
    // the store is registered, since replies given to the old server are gone.
    restartEngine();
    // An empty cache too, so every package comes from the server again.
    for (const auto& entry : fs::directory_iterator(data.path())) fs::remove_all(entry.path());
    serveStore();
  }
  void serveStore() {
    ASSERT_TRUE(fs::is_regular_file(fs::path(SAMPLE_COURSE_STORE) / "assetfilelist")) << "build sample_course first";
    for (const auto& entry : fs::recursive_directory_iterator(SAMPLE_COURSE_STORE)) {
      if (!entry.is_regular_file()) continue;
      // Relative to the store and with forward slashes, so the path fits into a URL whatever
      // separator the platform uses.
      const std::string path = fs::relative(entry.path(), SAMPLE_COURSE_STORE).generic_string();
      if (path == "assetfilelist") continue;  // the hub's resource check keeps its empty list
      serve(path, readFile(entry.path()));
    }
    // Makes the loaders of the UI MyGLoader objects, which the avatar icons of the list are loaded
    // through. Set before any form is built.
    gui::UIObjectFactory::setLoaderExtension([] { return std::make_unique<MyGLoader>(); });
    // A province has level 1 and parent 0; a city has level 2 and names its province as parent. So
    // 杭州, id 11, lies under 浙江, id 1, and 11 is the region a finished profile sends.
    server->reply("GET", kCityPath, 200,
                  reply(200, R"({"data_list":[{"id":1,"region":"浙江","level":1,"parent_id":0},)"
                             R"({"id":11,"region":"杭州","level":2,"parent_id":1}]})"));
  }
  // Registering a path again replaces its earlier reply. The failure test relies on this to put a
  // bad answer over a good file of the store.
  void serve(const std::string& path, const std::string& bytes, int status = 200) {
    server->reply("GET", "/store/" + path, status, bytes, {{"Content-Type", "application/octet-stream"}});
  }

  /// Opens the form and waits for its first figure.
  void openForm() {
    modules().open<InputUerInfoUI>();
    ASSERT_NE(form(), nullptr);
    settle();
  }
  // Waits until the loading panel is gone, which is the sign that a figure has loaded or failed.
  // Needed after each choice that loads a figure, before anything about that figure is checked.
  void settle() {
    ASSERT_TRUE(eng().runUntil([&] { return !loadingShown(); }, 600));
  }
  ViewCom::UI_InputUerInfo* form() {
    InputUerInfoUI* window = modules().getModule<InputUerInfoUI>();
    return window ? window->UI_InputUerInfo : nullptr;
  }
  // The view belongs to the window, so the pointer is good only while the form exists. Null when
  // the form is not there or its view has another type.
  InputUerInfoView* view() {
    InputUerInfoUI* window = modules().getModule<InputUerInfoUI>();
    return window ? dynamic_cast<InputUerInfoView*>(window->m_Iview.get()) : nullptr;
  }
  /// The names of the live figures the form's graph could be showing.
  std::vector<std::string> figures() {
    // Looks for root objects with a name of at most three characters that starts with b or g, such
    // as b1 or g3; the limit leaves room for b10. The whole scene is searched, so a figure left
    // behind outside the form shows up too.
    std::vector<std::string> names;
    for (engine::SceneObject* root : eng().rootObjects())
      if (root->name().size() <= 3 && (root->name()[0] == 'b' || root->name()[0] == 'g')) names.push_back(root->name());
    return names;
  }
  std::string shownFigure() {
    // The graph may host nothing, for example after a failed load; the empty name stands for that.
    engine::SceneObject* hosted = form()->RoleGroup->SelectRole->nativeObject();
    return hosted ? hosted->name() : "";
  }
  void tapRole(int index) {
    gui::UIList* roles = form()->Roles;
    // An item may have no child object while it is out of view, so the list scrolls to it first.
    // The item index is then turned into a child index, because the two differ once the list has
    // scrolled.
    roles->scrollToView(index);
    roles->getChildAt(roles->itemIndexToChildIndex(index))->dispatchClick();
  }
  /// Opens the picker, taps the province row `province` (none: the first stays), and closes it.
  void chooseCity(int province = -1) {
    form()->SelectCity->dispatchClick();
    // The popup can be up before its cities are. Waiting for at least one city row covers the
    // answer from the server as well.
    ASSERT_TRUE(eng().runUntil([&] {
      return !onTop<ViewCom::UI_SelectCityPopup>().empty() &&
             onTop<ViewCom::UI_SelectCityPopup>().front()->Citys->numItems() > 0;
    }));
    frames(2);
    // Without a province the first one stays chosen, which with the store's region list gives
    // 浙江杭州.
    if (province >= 0) {
      gui::UIList* provinces = onTop<ViewCom::UI_SelectCityPopup>().front()->Provinces;
      provinces->getChildAt(provinces->itemIndexToChildIndex(province))->dispatchClick();
    }
    onTop<ViewCom::UI_SelectCityPopup>().front()->dispatchClick();  // on the popup: stays
    gui::UIRoot::inst().tap({540, 60});                             // outside it: closes
  }
  std::vector<LoopbackServer::Request> sent() {
    std::vector<LoopbackServer::Request> out;
    for (const auto& r : server->requests())
      if (r.method == "PUT" && r.path == kInfoPath) out.push_back(r);
    return out;
  }
};

TEST_F(ProfileFormTest, TheFirstBoyIsChosenAtOnceAndTheListFollowsTheSex) {
  openForm();
  EXPECT_EQ(view()->model()->Head, "b1");
  EXPECT_EQ(shownFigure(), "b1");
  engine::SceneObject* figure = form()->RoleGroup->SelectRole->nativeObject();
  EXPECT_EQ(figure->transform().localPosition(), glm::vec3(0, 0, 1000));
  EXPECT_EQ(figure->transform().localScale(), glm::vec3(800));
  // The figure is put together from parts, so its children are checked as well as its name.
  ASSERT_EQ(figure->transform().childCount(), 3u);
  EXPECT_EQ(figure->transform().child(1).sceneObject().name(), "Head");
  auto* first = dynamic_cast<ViewCom::UI_RigisterRoleItem*>(form()->Roles->getChildAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Loader->url(), server->baseUrl() + "/store/icon/avatar/b1.png");
  EXPECT_EQ(form()->Roles->numItems(), 10);

  struct Step {
    int page;
    int tapped;  // -1: none
    const char* head;
  };
  // A change of sex chooses the first avatar on show: after g3 the list has
  // scrolled by one row.
  for (const Step& step : {Step{1, -1, "g1"}, Step{1, 2, "g3"}, Step{0, -1, "b2"}, Step{0, 4, "b5"}}) {
    SCOPED_TRACE(step.head);
    form()->MaleOrFemale->setSelectedIndex(step.page);
    // Changing the sex already loads a figure, so this load has to end before the tap starts
    // another.
    settle();
    if (step.tapped >= 0) {
      tapRole(step.tapped);
      settle();
    }
    EXPECT_EQ(view()->model()->Head, step.head);
    EXPECT_EQ(shownFigure(), step.head);
    EXPECT_EQ(figures(), std::vector<std::string>{step.head}) << "the previous figure is gone";
    // The figure still uses what its bundle holds, so the bundle has to stay loaded for as long as
    // the figure is shown.
    EXPECT_TRUE(view()->assetBundle && view()->assetBundle->isAlive());
  }
}

TEST_F(ProfileFormTest, TwoQuickChoicesLeaveOnlyTheSecondFigure) {
  openForm();
  tapRole(1);
  tapRole(3);  // before the first has arrived
  settle();
  // Two more frames give a late first figure the time to turn up or to be removed. Item 3 is b4,
  // and a b2 in the list of figures would mean that the overtaken load was still put into the
  // scene.
  frames(2);
  EXPECT_EQ(view()->model()->Head, "b4");
  EXPECT_EQ(figures(), std::vector<std::string>{"b4"});
  EXPECT_EQ(shownFigure(), "b4");
}

TEST_F(ProfileFormTest, AFailedAvatarLoadHidesThePanelAndShowsAToast) {
  struct Case {
    const char* name;
    std::string path;
    int status;
    std::string body;
  };
  // Three ways to fail: the avatar's own file is missing, the file shared by the figures is
  // missing, or the download succeeds with status 200 but its bytes cannot be opened as a package.
  const Case cases[] = {
      {"avatar missing", avatarFile("b2"), 404, ""},
      {"shared figure missing", avatarFile("toonkid"), 404, ""},
      {"avatar damaged", avatarFile("b2"), 200, "not a package"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // After restart(), which has just served the good store, and before the form opens, so that
    // the bad answer is in place for the first load as well.
    serve(c.path, c.body, c.status);
    modules().open<InputUerInfoUI>();
    settle();
    tapRole(1);
    ASSERT_TRUE(loadingGoes());
    EXPECT_EQ(toasts(), std::vector<std::string>{"资源加载失败"});
    // Empty also means that the figure shown before the tap is gone; a failed choice does not fall
    // back to it.
    EXPECT_TRUE(figures().empty());
    EXPECT_EQ(shownFigure(), "");
    EXPECT_TRUE(alerts().empty());
  }
}

TEST_F(ProfileFormTest, MissingFieldsGiveTheirAlertsAndSendNothing) {
  struct Case {
    const char* name;
    const char* nick;
    const char* school;
    bool city;
    const char* alert;
    int page;  // of ChuCiDengLu afterwards
  };
  // Each row leaves out the one field its alert names. The name is checked on the first page, so
  // that row stays on page 0 and the other fields are not reached; the other two pass the first
  // page and fail on the second.
  const Case cases[] = {
      {"no name", "", "", false, "名字不能为空。", 0},
      {"no school", "小明", "", true, "学校不能为空。", 1},
      {"no city", "小明", "实验小学", false, "城市不能为空。", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    openForm();
    form()->Nick->setText(c.nick);
    form()->Done->dispatchClick();
    // School and city are on the second page, which a refused name does not open.
    if (c.page == 1) {
      form()->School->setText(c.school);
      if (c.city) chooseCity();
      form()->FinallyDone->dispatchClick();
    }
    frames(3);
    EXPECT_EQ(alerts(), std::vector<std::string>{c.alert});
    EXPECT_EQ(form()->ChuCiDengLu->selectedIndex(), c.page);
    EXPECT_TRUE(sent().empty());
  }
}

TEST_F(ProfileFormTest, AProvinceWithoutCitiesLeavesTheFormWaitingForACity) {
  struct Case {
    const char* name;
    bool cityFirst;  // 浙江杭州 chosen before
  };
  const Case cases[] = {{"only that province", false}, {"after a city was chosen", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    // 台湾, the second province, has no cities.
    server->reply("GET", kCityPath, 200,
                  reply(200, R"({"data_list":[{"id":1,"region":"浙江","level":1,"parent_id":0},)"
                             R"({"id":11,"region":"杭州","level":2,"parent_id":1},)"
                             R"({"id":3,"region":"台湾","level":1,"parent_id":0}]})"));
    openForm();
    form()->Nick->setText("小明");
    form()->Done->dispatchClick();
    form()->School->setText("实验小学");
    if (c.cityFirst) {
      chooseCity();
      EXPECT_EQ(form()->City->text(), "浙江杭州");
    }
    // After a complete choice this one has to clear the earlier city too. If 11 were kept, the
    // form would send 杭州 while showing 台湾.
    chooseCity(1);
    EXPECT_EQ(form()->City->text(), "台湾") << "the province, and no city";
    form()->FinallyDone->dispatchClick();
    frames(3);
    EXPECT_EQ(alerts(), std::vector<std::string>{"城市不能为空。"});
    EXPECT_TRUE(sent().empty()) << "no region_id 0, nor the earlier city";
  }
}

// Follows one profile from the empty form to the hub: both pages are filled, the PUT is accepted,
// the user record is read back and the hub opens. The log is then searched for the child's name,
// school and tokens.
TEST_F(ProfileFormTest, TheProfileGoesOutWithSexGradeAndCityThenTheHubOpens) {
  struct Case {
    const char* name;
    int sexPage;
    int gradeRow;  // -1: left on the first row
    int sex;
    int grade;
  };
  // The sex goes out as the page number plus one, the grade as the row number. Page 1 with row 3
  // therefore sends sex 2 and grade 3, and a grade list left alone sends 0.
  const Case cases[] = {
      {"boy, first year", 0, -1, 1, 0},
      {"girl, fourth year", 1, 3, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    server->reply("PUT", kInfoPath, 200, reply(200, "null"));
    // The read that follows an accepted profile needs a record with a name, as a nameless one
    // would mean that the account still has no profile.
    server->reply("GET", kInfoPath, 200, reply(200, userData("小明")));
    // Held in memory at this point. The settings are checked twice, empty before the send and
    // filled after it, to show that the token is stored with the accepted profile.
    tokens().SetToken("access-SECRET", home_hub_test::kNow + 3600, "refresh-SECRET", home_hub_test::kNow + 7200);
    openForm();
    form()->MaleOrFemale->setSelectedIndex(c.sexPage);
    settle();
    form()->Nick->setText("小明");
    form()->Done->dispatchClick();
    form()->School->setText("实验小学");
    auto* firstYear = dynamic_cast<gui::UIComponent*>(form()->Grades->getChildAt(0));
    ASSERT_NE(firstYear, nullptr);
    EXPECT_EQ(dynamic_cast<gui::UIText*>(firstYear->getChild("title"))->text(), "一年级");
    if (c.gradeRow >= 0) form()->Grades->getChildAt(c.gradeRow)->dispatchClick();
    chooseCity();
    EXPECT_EQ(form()->City->text(), "浙江杭州");
    EXPECT_EQ(engine::Settings::getString("access_token"), "") << "not stored before the profile is accepted";
    form()->FinallyDone->dispatchClick();
    ASSERT_TRUE(eng().runUntil([&] { return modules().isOpen<MapUI>(); }));
    frames(2);

    ASSERT_EQ(sent().size(), 1u);
    // Parsed instead of compared as text, so the order of the fields in the body does not matter.
    const auto body = nlohmann::json::parse(sent()[0].body);
    EXPECT_EQ(body["sex"], c.sex);
    EXPECT_EQ(body["grade"], c.grade);
    EXPECT_EQ(body["region_id"], 11);
    EXPECT_EQ(body["username"], "小明");
    EXPECT_EQ(body["school"], "实验小学");
    // The field carries the avatar's name as it stands in the model. The girl's row taps no
    // avatar, so g1 comes from the change of sex alone.
    EXPECT_EQ(body["head_md5"], c.sexPage ? "g1" : "b1");
    EXPECT_EQ(engine::Settings::getString("access_token"), "access-SECRET");
    EXPECT_FALSE(modules().isOpen<InputUerInfoUI>());
    EXPECT_TRUE(figures().empty()) << "the figure goes with the form";
    EXPECT_TRUE(log.contains("[ConnectSuccessed] UpdateUserInfo m"));
    for (const auto& line : log.lines())
      for (const char* personal : {"小明", "实验小学", "SECRET"})
        EXPECT_EQ(line.text.find(personal), std::string::npos) << line.text;
  }
}

TEST_F(ProfileFormTest, ARefusedOrFailedSendKeepsTheForm) {
  struct Case {
    const char* name;
    LoopbackServer::Reply answer;
    // Each row fills one of the two. A refusal inside an HTTP 200 answer is an alert that the
    // child closes, while an HTTP error is a toast; an empty one is not checked.
    std::optional<std::string> alert, toast;
    const char* logged;
  };
  const Case cases[] = {
      {"refused",
       {200, reply(500, "null")},
       "提交用户资料失败 500",
       {},
       "[ConnectSuccessed] UpdateUserInfo Unknown Error, Code 500"},
      {"server error", {403, ""}, {}, "提交用户资料失败 403", "[ConnectFailed] UpdateUserInfo code 403 msg Forbidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    server->replySequence("PUT", kInfoPath, {c.answer});
    openForm();
    form()->Nick->setText("小明");
    form()->Done->dispatchClick();
    form()->School->setText("实验小学");
    chooseCity();
    form()->FinallyDone->dispatchClick();
    // The log line tells that the answer has come in; the loading panel is then waited for
    // separately, before the messages are read.
    ASSERT_TRUE(eng().runUntil([&] { return log.contains(c.logged); }));
    ASSERT_TRUE(loadingGoes());
    if (c.alert) {
      EXPECT_EQ(alerts(), std::vector<std::string>{*c.alert});
    }
    if (c.toast) {
      EXPECT_EQ(toasts(), std::vector<std::string>{*c.toast});
    }
    EXPECT_TRUE(modules().isOpen<InputUerInfoUI>());
    // The typed fields have to survive a failed send, so that the child can press the button again
    // without filling in the form once more.
    EXPECT_EQ(form()->Nick->text(), "小明");
    EXPECT_EQ(form()->School->text(), "实验小学");
    // The region list was fetched for the one opening of the picker, and the failed send must not
    // fetch it again.
    EXPECT_EQ(server->requestCount(kCityPath), 1u);
  }
}

}  // namespace
