// Scene switching: the loading panel of each mode following the load's
// progress (held at 0.9, then 100 %), the awaitable switch, and a switch
// that takes over from a running one.

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/ui/LoadingManager.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPackage.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/SceneMgr.h"

namespace {

/// What the switch shows after one frame.
struct Seen {
  std::string panel;   // the percentage shown, "" without a panel
  bool hiding = false; // the panel is on its way out (or gone)
  int builds = 0;      // times the target scene was built so far
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.panel << (s.hiding ? " hiding" : "") << " built " << s.builds << "}";
}

struct Awaiter : engine::Component {};

class SceneSwitchTest : public EngineTest {
 public:
  std::string panelText() {
    gui::UIComponent* panel = loading().loadingCom();
    if (!panel) return "";
    auto* text = dynamic_cast<gui::UIText*>(panel->getChild("ProgressTxt"));
    return text ? text->text() : "<no text>";
  }
  bool hiding() {
    return !loading().loadingCom() || (loading().transition && loading().transition->playing() &&
                                       loading().transition->reversed());
  }

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    // Course loads over four frames, MagicCard over ninety, Login in one.
    scene(SceneName::Course, 4);
    scene(SceneName::MagicCard, 90);
    scene(SceneName::Login, 1);
  }

  void scene(SceneName name, int loadFrames) {
    eng().scenes().registerScene(
        sceneNameText(name), [this, name] {
          ++builds[name];
          engine::createObject(std::string(sceneNameText(name)) + "Root");
        },
        loadFrames);
  }

  SceneMgr& mgr() { return SceneMgr::Instance(); }
  LoadingManager& loading() { return LoadingManager::Instance(); }

  Seen seen(SceneName target) { return {panelText(), panelText().empty() ? false : hiding(), builds[target]}; }

  std::vector<Seen> over(int n, SceneName target) {
    std::vector<Seen> out;
    for (int i = 0; i < n; ++i) {
      frames(1);
      out.push_back(seen(target));
    }
    return out;
  }

  std::map<SceneName, int> builds;
};

TEST_F(SceneSwitchTest, EachPanelModeFollowsTheProgressHoldsAtTheMarkAndEndsAsItSays) {
  struct Case {
    LoadingPanelShowMode mode;
    std::vector<Seen> afterFrames;   // frames 1 to 7 after the call
  };
  // Four load frames: the load's own progress up to 67 %, then 100 % and
  // the scene is let activate; it is built at the end of that frame, and
  // the switch finds it loaded in the next.
  const std::vector<Seen> shown{
      {"0%", false, 0}, {"22%", false, 0}, {"45%", false, 0}, {"67%", false, 0}, {"100%", false, 1}};
  auto ending = [&](bool hidden) {
    std::vector<Seen> s = shown;
    s.push_back({"100%", hidden, 1});
    s.push_back({"100%", hidden, 1});
    return s;
  };
  const Case cases[] = {
      {LoadingPanelShowMode::None, {{"", false, 0}, {"", false, 0}, {"", false, 0}, {"", false, 0}, {"", false, 1},
                                    {"", false, 1}, {"", false, 1}}},
      {LoadingPanelShowMode::BeginWithEnd, ending(true)},
      {LoadingPanelShowMode::BeginWithoutEnd, ending(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    loading().Close();
    builds.clear();
    mgr().SwitchScene(SceneName::Course, c.mode);
    EXPECT_EQ(mgr().loadingPanelShowMode, c.mode);
    // The 1 % of the start is replaced at once by the load's own 0.
    EXPECT_EQ(panelText(), c.mode == LoadingPanelShowMode::None ? "" : "0%");
    EXPECT_EQ(over(7, SceneName::Course), c.afterFrames);
    EXPECT_EQ(eng().scenes().activeSceneName(), "Course");
    frames(15);
    EXPECT_EQ(panelText(), c.mode == LoadingPanelShowMode::BeginWithoutEnd ? "100%" : "")
        << "BeginWithEnd's panel is gone once hidden; BeginWithoutEnd's stays up";
    EXPECT_EQ(builds[SceneName::Course], 1);
  }
  EXPECT_EQ(mgr().switches.size(), 3u);
}

TEST_F(SceneSwitchTest, ThePanelJumpsFrom89To100AndTheSceneActivatesOnlyAfterThat) {
  mgr().SwitchScene(SceneName::MagicCard, LoadingPanelShowMode::BeginWithEnd);
  std::vector<int> shown;
  int builtAfter = -1;
  for (int frame = 1; frame <= 95 && builtAfter < 0; ++frame) {
    frames(1);
    const std::string text = panelText();
    shown.push_back(std::stoi(text));
    if (builds[SceneName::MagicCard] > 0) builtAfter = frame;
  }
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(shown[shown.size() - 2], 89);
  EXPECT_EQ(shown.back(), 100);
  for (int percent : shown) EXPECT_TRUE(percent < 90 || percent == 100) << percent;
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
  EXPECT_EQ(builtAfter, 91) << "ninety load frames, then activation at the end of the frame that let it";
}

TEST_F(SceneSwitchTest, TheAwaitableSwitchFollowsTheProgressAndHidesThePanelBeforeItCompletes) {
  auto done = mgr().SwitchSceneAsync(SceneName::Course);
  ASSERT_NE(mgr().asyncOperation, nullptr);
  struct AtResume {
    int frame = 0;
    std::string panel;
    bool hiding = false;
    bool value = false;
  };
  std::optional<AtResume> resumed;
  auto& host = eng().createObject("waiter");
  host.setSurvivesSceneLoads(true);
  host.addComponent<Awaiter>().startRoutine([](SceneSwitchTest* t, std::shared_ptr<core::Pending<bool>> result,
                                               std::optional<AtResume>* out) -> engine::Routine {
    const bool value = co_await result;
    *out = AtResume{engine::Time::frameCount(), t->panelText(), t->hiding(), value};
  }(this, done, &resumed));

  // Allowed from the start: built at the end of the fourth frame.
  EXPECT_EQ(over(4, SceneName::Course), (std::vector<Seen>{{"0%", false, 0}, {"22%", false, 0}, {"45%", false, 0},
                                                          {"67%", false, 1}}));
  EXPECT_FALSE(done->isDone());
  frames(1);
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->frame, 5);
  EXPECT_TRUE(resumed->value);
  EXPECT_EQ(resumed->panel, "100%");
  EXPECT_TRUE(resumed->hiding) << "hidden before the result completes";
  EXPECT_EQ(mgr().asyncOperation, nullptr);
  EXPECT_TRUE(mgr().switches.empty()) << "the awaitable switch is not a fire-and-forget one";
}

TEST_F(SceneSwitchTest, ANewSwitchTakesOverFromARunningOne) {
  // A fire-and-forget switch overtaken by an awaitable one: its routine ends
  // where it stands, its scene is never built and it hides nothing.
  mgr().SwitchScene(SceneName::Course, LoadingPanelShowMode::BeginWithEnd);
  frames(2);
  auto done = mgr().SwitchSceneAsync(SceneName::Login);
  frames(3);
  ASSERT_TRUE(done->isDone());
  EXPECT_TRUE(done->value());
  frames(20);
  EXPECT_EQ(builds[SceneName::Course], 0);
  EXPECT_EQ(builds[SceneName::Login], 1);
  EXPECT_EQ(eng().scenes().activeSceneName(), "Login");

  // An awaitable switch overtaken by a fire-and-forget one completes with false at once.
  auto overtaken = mgr().SwitchSceneAsync(SceneName::Course);
  frames(1);
  mgr().SwitchScene(SceneName::Login, LoadingPanelShowMode::None);
  EXPECT_TRUE(overtaken->isDone());
  EXPECT_FALSE(overtaken->value());
  EXPECT_EQ(panelText(), "0%");
  EXPECT_TRUE(hiding()) << "a takeover that shows no panel hides the overtaken switch's";
  frames(15);
  EXPECT_EQ(builds[SceneName::Course], 0);
  EXPECT_EQ(builds[SceneName::Login], 2);
  EXPECT_EQ(panelText(), "");

  // A scene the build does not have: the result completes with false.
  auto missing = mgr().SwitchSceneAsync(SceneName::Main);
  frames(1);
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->value());
  EXPECT_TRUE(log.contains("[Engine] no scene named 'Main'"));
}

TEST_F(SceneSwitchTest, TheManagerLivesOnItsOwnObjectAcrossSceneLoads) {
  SceneMgr& first = mgr();
  EXPECT_EQ(first.sceneObject().name(), "SceneMgr");
  EXPECT_TRUE(first.sceneObject().survivesSceneLoads());
  mgr().SwitchScene(SceneName::Login, LoadingPanelShowMode::None);
  frames(4);
  ASSERT_EQ(builds[SceneName::Login], 1);
  EXPECT_EQ(&mgr(), &first);
  EXPECT_EQ(sceneNameText(SceneName::MagicCard), std::string("MagicCard"));
}

}  // namespace
