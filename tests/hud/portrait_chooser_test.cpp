// The portrait chooser against a scripted server that is both the account
// server and the content store of hand-made figure packages: the strip by
// the child's sex, what leaving uploads, the reply after the chooser has
// gone, stale figure loads, and the empty portrait module.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "../courseware/CharacterPackages.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "hud/HomeHubFixture.h"
#include "hud/portrait/ImageUI.h"
#include "hud/portrait/ImageView.h"
#include "hud/portrait/MinePortraitUI.h"
#include "hud/portrait/MinePortraitView.h"
#include "platform/gui/UIRoot.h"
#include "support/PackageBuilder.h"
#include "ui/ViewCom/UI_RigisterRoleItem.h"

namespace {

using home_hub_test::reply;
using namespace std::chrono_literals;

constexpr const char* kInfoPath = "/api/v1/user/info";

class PortraitChooserTest : public home_hub_test::HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    logInLocally();
    serveShared();
    for (const char* sex : {"b", "g"})
      for (int n = 1; n <= 10; ++n) serveFigure(sex + std::to_string(n));
  }
  void serveShared(LoopbackServer::Reply answer = {}) {
    if (answer.body.empty() && answer.status == 200 && !answer.dropConnection)
      answer.body = CharacterPackages::scrambledBody("avatar/toonkid.ab", CharacterPackages::dependencyPackage("toonkid"));
    answer.headers = {{"Content-Type", "application/octet-stream"}};
    server->replySequence("GET", "/store/" + CharacterPackages::scrambledPath("avatar/toonkid.ab"), {answer});
  }
  /// A figure package whose first asset makes a root object named after the figure.
  void serveFigure(const std::string& name, int status = 200, std::chrono::milliseconds delay = 0ms) {
    const std::string url = "avatar/" + name + ".ab";
    const std::string package =
        PackageBuilder().add(name, "template", name + ".template.json", R"({"name": ")" + name + R"("})").build();
    server->reply("GET", "/store/" + CharacterPackages::scrambledPath(url), status,
                  status == 200 ? CharacterPackages::scrambledBody(url, package) : "",
                  {{"Content-Type", "application/octet-stream"}}, delay);
  }

  /// A new run against a new server with an empty cache, logged in, nothing served.
  void restart() {
    restartEngine();
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
    logInLocally();
  }
  ImageUI* window() { return modules().getModule<ImageUI>(); }
  ViewCom::UI_Image* chooser() { return window() ? window()->UI_Image : nullptr; }
  ImageView* view() { return window() ? dynamic_cast<ImageView*>(window()->m_Iview.get()) : nullptr; }
  void openChooser() {
    modules().open<ImageUI>();
    ASSERT_NE(chooser(), nullptr);
  }
  /// Steps frames until the stage shows `name` (true) or the cap is reached.
  bool shows(const std::string& name, int cap = 600) {
    return eng().runUntil([&] { return shownFigure() == name; }, cap);
  }
  std::string shownFigure() {
    if (!chooser()) return "";
    engine::SceneObject* hosted = chooser()->RoleGroup->SelectRole->nativeObject();
    return hosted && !hosted->isDestroying() ? hosted->name() : "";
  }
  /// The live figure objects in the scene.
  std::vector<std::string> figures() {
    std::vector<std::string> names;
    for (engine::SceneObject* root : eng().rootObjects())
      if (!root->isDestroying() && root->name().size() <= 3 && (root->name()[0] == 'b' || root->name()[0] == 'g'))
        names.push_back(root->name());
    return names;
  }
  /// The picture of the row that shows item `index` now.
  std::string pictureOfRow(int child) {
    auto* row = dynamic_cast<ViewCom::UI_RigisterRoleItem*>(chooser()->Roles->getChildAt(child));
    return row && row->Loader ? row->Loader->url() : "";
  }
  void tapRole(int index) {
    gui::UIList* roles = chooser()->Roles;
    roles->scrollToView(index);
    roles->getChildAt(roles->itemIndexToChildIndex(index))->dispatchClick();
  }
  void leave() { chooser()->Back->dispatchClick(); }
  std::vector<LoopbackServer::Request> uploads() {
    std::vector<LoopbackServer::Request> out;
    for (const auto& r : server->requests())
      if (r.method == "PUT" && r.path == kInfoPath) out.push_back(r);
    return out;
  }
  /// The package the resource manager handed out for `path`, alive or not.
  std::shared_ptr<engine::ContentPackage> handedOut(const std::string& path) {
    std::shared_ptr<engine::ContentPackage> found;
    for (const auto& [p, package] : Vesk::Loader::ResourcesLoadManager::Instance().bundles())
      if (p == path) found = package;
    return found;
  }
  bool aliveFor(const std::string& path) {
    auto package = handedOut(path);
    return package && package->isAlive();
  }
  std::string picture(const std::string& name) { return server->baseUrl() + "/store/icon/avatar/" + name + ".png"; }
};

TEST_F(PortraitChooserTest, TheStripAndTheFirstFigureFollowTheSexAndTheStoredName) {
  struct Case {
    int sex;
    std::string head;
    const char* first;   // the strip's first picture
    const char* shown;   // the figure on the stage
  } cases[] = {
      {2, "", "g1", "g1"},
      {0, "", "b1", "b1"},
      {1, "", "b1", "b1"},
      {1, "g3", "b1", "g3"},           // a figure's name is shown as stored
      {2, "../../etc/x", "g1", "g1"},  // no other text reaches a path
      {1, "b11", "b1", "b1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sex) + " '" + c.head + "'");
    UserInfo::myUserData()->sex = c.sex;
    UserInfo::myUserData()->head_md5 = c.head;
    openChooser();
    EXPECT_EQ(chooser()->Roles->numItems(), 10);
    EXPECT_TRUE(chooser()->Roles->isLooping());
    EXPECT_EQ(pictureOfRow(0), picture(c.first));
    EXPECT_TRUE(shows(c.shown));
    EXPECT_EQ(figures(), std::vector<std::string>{c.shown});
    leave();
    frames(2);
    ASSERT_EQ(window(), nullptr);
  }
  for (const auto& r : server->requests()) EXPECT_EQ(r.path.find(".."), std::string::npos) << r.path;
  EXPECT_TRUE(uploads().empty()) << "nothing tapped, nothing sent";
}

TEST_F(PortraitChooserTest, TheStripGoesRoundPastTheLastFigure) {
  UserInfo::myUserData()->sex = 1;
  openChooser();
  gui::UIList* roles = chooser()->Roles;
  const float item = roles->getChildAt(0)->width();
  roles->setScrollPosition({9 * item, 0});
  EXPECT_EQ(pictureOfRow(0), picture("b10"));
  EXPECT_EQ(pictureOfRow(1), picture("b1")) << "after b10 comes b1";
  roles->setScrollPosition({-item, 0});
  EXPECT_EQ(pictureOfRow(0), picture("b10")) << "and before b1 comes b10";
  EXPECT_FLOAT_EQ(roles->getChildAt(1)->y(), roles->getChildAt(0)->y()) << "one row, side by side";
  EXPECT_GT(roles->getChildAt(1)->x(), roles->getChildAt(0)->x());
  // A tap on the b1 after b10 chooses b1.
  roles->getChildAt(1)->dispatchClick();
  EXPECT_EQ(view()->currentHead, "b1");
}

TEST_F(PortraitChooserTest, TheFigureStandsAtItsPlace) {
  UserInfo::myUserData()->sex = 1;
  openChooser();
  ASSERT_TRUE(shows("b1"));
  engine::SceneObject* figure = chooser()->RoleGroup->SelectRole->nativeObject();
  EXPECT_EQ(figure->transform().localPosition(), glm::vec3(0, 0, 1142));
  EXPECT_EQ(figure->transform().localScale(), glm::vec3(800));
  const glm::quat turned(glm::radians(glm::vec3(0, 180, 0)));
  EXPECT_NEAR(std::abs(glm::dot(figure->transform().localRotation(), turned)), 1.0f, 1e-5f);
  EXPECT_EQ(view()->SelectRoleGrade.get(), figure);
  EXPECT_EQ(chooser()->Roles->getChildAt(0)->pivot(), glm::vec2(0.5f, 0.5f)) << "strip items turn about their centre";
}

TEST_F(PortraitChooserTest, TheLastTapIsSentOnceAfterLeavingAndBothPackagesAreUnloaded) {
  UserInfo::myUserData()->sex = 1;
  UserInfo::myUserData()->head_md5 = "b2";
  server->reply("PUT", kInfoPath, 200, reply(200, "null"));
  openHub();
  openChooser();
  const std::size_t keys = KeyBoardBackMgr::Instance().m_callback.size();
  ASSERT_TRUE(shows("b2"));
  tapRole(2);
  ASSERT_TRUE(shows("b3"));
  tapRole(4);
  ASSERT_TRUE(shows("b5"));
  EXPECT_EQ(figures(), std::vector<std::string>{"b5"});
  EXPECT_TRUE(uploads().empty()) << "sent only on leaving";
  auto shared = view()->dependenciesBundle;
  auto figure = view()->assetBundle;
  ASSERT_TRUE(shared && figure);

  eng().input().press(engine::Key::Escape);   // the back key leaves as Back does
  frames(1);
  eng().input().release(engine::Key::Escape);
  frames(1);
  EXPECT_FALSE(shared->isAlive());
  EXPECT_FALSE(figure->isAlive());
  EXPECT_TRUE(figures().empty());
  EXPECT_EQ(window(), nullptr) << "closed and destroyed";
  EXPECT_TRUE(modules().isOpen<MapUI>());
  EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.size(), keys - 1) << "its back-key handler is gone";

  ASSERT_TRUE(eng().runUntil([&] { return UserInfo::myUserData()->head_md5 == "b5"; }, 600));
  ASSERT_EQ(uploads().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(uploads()[0].body), nlohmann::json({{"head_md5", "b5"}}));
}

TEST_F(PortraitChooserTest, AReplyThatIsNoAcceptanceToastsAndKeepsThePortrait) {
  struct Case {
    const char* name;
    LoopbackServer::Reply answer;
    const char* toast;
    const char* log;
  } cases[] = {
      {"refused", {200, reply(500, "null")}, "形象更新失败 500", "[ConnectFailed] UpdateUserAvatar, code 500"},
      {"no answer", LoopbackServer::Reply::dropped(), "无法访问网络,请检查网络连接",
       "[ConnectFailed] UpdateUserAvatar, code 0 msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    serveShared();
    serveFigure("b1");
    serveFigure("g4");
    UserInfo::myUserData()->sex = 2;
    UserInfo::myUserData()->head_md5 = "g2";
    server->replySequence("PUT", kInfoPath, {c.answer});
    openChooser();
    tapRole(3);
    leave();
    ASSERT_TRUE(eng().runUntil([&] { return !toasts().empty(); }, 600));
    EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
    EXPECT_TRUE(log.containsPart(c.log)) << c.log;
    EXPECT_EQ(UserInfo::myUserData()->head_md5, "g2");
    EXPECT_EQ(window(), nullptr);
  }
}

TEST_F(PortraitChooserTest, TwoQuickTapsLeaveOneFigureAndTheOlderPackageIsClosed) {
  UserInfo::myUserData()->sex = 1;
  openChooser();
  ASSERT_TRUE(shows("b1"));
  tapRole(2);
  tapRole(4);   // before b3 has arrived
  ASSERT_TRUE(shows("b5"));
  ASSERT_TRUE(eng().runUntil([&] { return handedOut("avatar/b3.ab") != nullptr; }, 600));
  frames(2);
  EXPECT_EQ(figures(), std::vector<std::string>{"b5"});
  EXPECT_FALSE(aliveFor("avatar/b3.ab")) << "the stale package is unloaded on arrival";
  EXPECT_TRUE(aliveFor("avatar/b5.ab"));
  EXPECT_EQ(view()->currentHead, "b5");
}

TEST_F(PortraitChooserTest, AFigureArrivingAfterTheChooserHasGoneIsUnloaded) {
  UserInfo::myUserData()->sex = 1;
  serveFigure("b6", 200, 300ms);
  openChooser();
  ASSERT_TRUE(shows("b1"));
  tapRole(5);
  ASSERT_TRUE(eng().runUntil([&] { return aliveFor("avatar/toonkid.ab") && !aliveFor("avatar/b1.ab"); }, 600));
  leave();
  frames(1);
  ASSERT_EQ(window(), nullptr);
  ASSERT_TRUE(eng().runUntil([&] { return handedOut("avatar/b6.ab") != nullptr; }, 600));
  frames(2);
  EXPECT_FALSE(aliveFor("avatar/b6.ab"));
  EXPECT_FALSE(aliveFor("avatar/toonkid.ab"));
  EXPECT_TRUE(figures().empty());
}

TEST_F(PortraitChooserTest, APackageThatNeverArrivesShowsNoFigureAndNoMessage) {
  struct Case {
    const char* name;
    bool sharedMissing;
  } cases[] = {{"figure missing", false}, {"shared package missing", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    UserInfo::myUserData()->sex = 1;
    serveShared(c.sharedMissing ? LoopbackServer::Reply::dropped() : LoopbackServer::Reply{});
    serveFigure("b1");
    serveFigure("b2", 404);
    openChooser();
    EXPECT_EQ(shows("b1", 120), !c.sharedMissing);
    tapRole(1);
    ASSERT_TRUE(eng().runUntil([&] { return !Vesk::Loader::ResourcesLoadManager::Instance().busy(); }, 600));
    frames(2);
    EXPECT_EQ(shownFigure(), "");
    EXPECT_TRUE(figures().empty()) << "the previous figure went with the tap";
    EXPECT_EQ(view()->currentHead, "b2");
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(alerts().empty());
    EXPECT_NE(window(), nullptr);
  }
}

TEST_F(PortraitChooserTest, ThePortraitModuleShowsNothing) {
  openHub();
  modules().open<MinePortraitUI>();
  frames(1);
  auto* window = modules().getModule<MinePortraitUI>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->visible());
  ASSERT_NE(window->contentPane(), nullptr);
  EXPECT_EQ(window->contentPane()->numChildren(), 0);
  EXPECT_NE(dynamic_cast<MinePortraitView*>(window->m_Iview.get()), nullptr);
  const std::size_t sent = server->requests().size();
  gui::UIRoot::inst().tap({540, 960});
  frames(2);
  EXPECT_TRUE(modules().isOpen<MinePortraitUI>()) << "no close control: it stays";
  EXPECT_EQ(server->requests().size(), sent);
}

}  // namespace
