// Proxy groups: the once-per-frame pass over dirty groups (coalescing,
// order, errors, changes made during the pass), models and view lookup,
// destruction of views with and without a UI object, scene components
// that belong to a group, and the developer keys read by the pass.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/proxy/IModel.h"
#include "framework/proxy/IMono.h"
#include "framework/proxy/Proxy.h"
#include "framework/proxy/ProxyManager.h"
#include "framework/proxy/ProxyMonoBase.h"
#include "framework/startup/StartupUI.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

using ::testing::Contains;

/// The views' updates, in order, by tag.
std::vector<std::string> trace;

using Trace = std::vector<std::string>;

// The string is the key under which the manager knows the group. The constructor is protected, so
// a group is used only through derived classes, here Cmd and Probe, which choose the isView value.
class AlphaProxy : public Proxy {
 protected:
  explicit AlphaProxy(bool isView) : Proxy("AlphaProxy", isView) {}
};
class BetaProxy : public Proxy {
 protected:
  explicit BetaProxy(bool isView) : Proxy("BetaProxy", isView) {}
};

struct AlphaModel : IModel {
  int value = 0;
};
struct BetaModel : IModel {};

// A member of a group that is not a view: it can refresh the group, ask for its model or destroy
// its views, but has no update of its own to be traced.
template <class Group>
class Cmd : public Group {
 public:
  Cmd() : Group(false) {}
};

// A view that records what the pass does to it. Its tag goes into the shared trace, which shows
// the order across views and groups, while the counters show how often each view was reached.
template <class Group>
class Probe : public ProxyView<Group> {
 public:
  explicit Probe(std::string tag) : tag(std::move(tag)) {}

  std::string tag;
  int updates = 0;
  int destroys = 0;
  std::function<void(Probe&)> onUpdate;   // runs after the update is counted

  void update() override {
    // Counted before the callback runs, so a callback can test for updates == 1 to act in the
    // first update only, and an update that throws is still counted and traced.
    ++updates;
    trace.push_back(tag);
    if (onUpdate) onUpdate(*this);
  }
  void destroy() override { ++destroys; }
};

/// A view type derived from another view type of the same group.
template <class Group>
class SubProbe : public Probe<Group> {
 public:
  using Probe<Group>::Probe;
};

// The runtime takes over the component through adopt, so callers get a plain reference and must
// not delete it. It is put under the root because the destruction tests depend on it leaving the
// stage.
gui::UIComponent& componentOnStage() {
  auto& c = gui::UIRuntime::instance().adopt(std::make_unique<gui::UIComponent>());
  gui::UIRoot::inst().addChild(c);
  return c;
}

class ProxyTest : public EngineTest {
 protected:
  // The trace and WinOrLose are shared by the whole program. The trace is emptied before each
  // test, and the flag is saved here and put back in TearDown, so the developer key test leaves no
  // mark on others.
  void SetUp() override {
    EngineTest::SetUp();
    trace.clear();
    m_winOrLose = StartupUI::WinOrLose;
  }
  void TearDown() override {
    StartupUI::WinOrLose = m_winOrLose;
    EngineTest::TearDown();
  }
  std::vector<std::string> errors() const { return log.texts(core::LogLevel::Error); }

 private:
  bool m_winOrLose = true;
};

// ---- The per-frame pass ----

TEST_F(ProxyTest, TenRefreshesInOneFrameGiveOneUpdatePerViewInTheNextFrame) {
  Cmd<AlphaProxy> cmd;
  Probe<AlphaProxy> first("first"), second("second");
  // Constructing a view marks its group dirty. This frame uses up that update, so what follows in
  // the trace comes from the refreshes alone.
  frames(1);
  trace.clear();

  for (int i = 0; i < 10; ++i) cmd.refresh();
  EXPECT_TRUE(trace.empty()) << "a refresh only marks the group";

  frames(1);
  EXPECT_EQ(trace, (Trace{"first", "second"}));
  // Two idle frames add nothing, which shows that the pass cleared the flag after the single
  // update.
  frames(2);
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(ProxyTest, ANewViewUpdatesItsGroupInTheFrameAfterItsConstruction) {
  Probe<AlphaProxy> first("first");
  EXPECT_EQ(first.updates, 0);
  frames(1);
  EXPECT_EQ(trace, (Trace{"first"}));
  frames(2);
  EXPECT_EQ(trace, (Trace{"first"}));

  Probe<AlphaProxy> second("second");
  frames(1);
  // The new view marks the whole group and not just itself, so the first view is updated a second
  // time along with it.
  EXPECT_EQ(trace, (Trace{"first", "first", "second"}));
}

TEST_F(ProxyTest, DirtyGroupsUpdateInTheOrderOfTheirFirstRegistration) {
  // The command fixes Beta's place in the order even though it is no view. The first view made
  // below belongs to Alpha, and Beta still goes first.
  Cmd<BetaProxy> betaCmd;   // Beta registered first, by a command
  Probe<AlphaProxy> alpha("alpha");
  Probe<BetaProxy> beta("beta");
  frames(1);
  EXPECT_EQ(trace, (Trace{"beta", "alpha"}));

  trace.clear();
  // Alpha is refreshed first here on purpose: the order of the refresh calls does not change the
  // order of the pass.
  alpha.refresh();
  betaCmd.refresh();
  frames(1);
  EXPECT_EQ(trace, (Trace{"beta", "alpha"}));
}

TEST_F(ProxyTest, AnErrorInAnUpdateEndsThePassAndTheRemainingGroupsUpdateNextFrame) {
  Probe<AlphaProxy> failing("failing"), later("later");
  Probe<BetaProxy> beta("beta");
  failing.onUpdate = [](Probe<AlphaProxy>& self) {
    if (self.updates == 1) throw std::runtime_error("the list has no renderer");
  };

  frames(1);
  EXPECT_EQ(trace, (Trace{"failing"}));
  EXPECT_THAT(errors(), Contains("the list has no renderer"));

  // Beta was not reached and kept its flag; Alpha's was cleared before its
  // views ran, so its later view waits for the next refresh.
  frames(1);
  EXPECT_EQ(trace, (Trace{"failing", "beta"}));
  frames(1);
  EXPECT_EQ(trace.size(), 2u);
  EXPECT_EQ(later.updates, 0);
  // The failing view threw only in its first update and was not run again, so one error is all
  // there is.
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(ProxyTest, ChangesMadeDuringThePassShowInTheNextFrame) {
  Probe<AlphaProxy> alpha("alpha");
  // Held outside the callback so that the views made in it live on into the later frames.
  // Destroyed at the end of the callback, they could not be seen updating.
  std::unique_ptr<Probe<AlphaProxy>> lateAlpha;
  std::unique_ptr<Probe<BetaProxy>> lateBeta;
  alpha.onUpdate = [&](Probe<AlphaProxy>& self) {
    // Without this guard each update would refresh again and replace the late views, and the group
    // would never come to rest.
    if (self.updates != 1) return;
    self.refresh();
    lateAlpha = std::make_unique<Probe<AlphaProxy>>("late alpha");   // joins the group being updated
    lateBeta = std::make_unique<Probe<BetaProxy>>("late beta");      // a group new in this pass
  };

  frames(1);
  EXPECT_EQ(trace, (Trace{"alpha"}));
  frames(1);
  // Alpha was marked twice during the pass, by the refresh and by the new view, yet runs once. The
  // trace holds one entry from the first frame and three from this one.
  EXPECT_EQ(trace, (Trace{"alpha", "alpha", "late alpha", "late beta"}));
  frames(1);
  EXPECT_EQ(trace.size(), 4u);
}

// ---- Models and lookup ----

TEST_F(ProxyTest, TheModelIsMadeOnFirstRequestAndKeptForTheGroup) {
  Cmd<AlphaProxy> cmd;
  AlphaModel* model = cmd.getModel<AlphaModel>();
  ASSERT_NE(model, nullptr);
  model->value = 4;

  Probe<AlphaProxy> view("view");
  EXPECT_EQ(view.getModel<AlphaModel>(), model);
  // Destroying the group's views leaves its model alone: the same pointer and the value 4 set
  // above must come back.
  cmd.destroyModule();
  EXPECT_EQ(cmd.getModel<AlphaModel>(), model);
  EXPECT_EQ(model->value, 4);

  EXPECT_THROW(cmd.getModel<BetaModel>(), std::logic_error) << "the group's model is of another type";
}

TEST_F(ProxyTest, GetSourceReturnsTheFirstViewOfExactlyThatType) {
  Cmd<AlphaProxy> cmd;
  EXPECT_EQ(cmd.getSource<Probe<AlphaProxy>>(), nullptr);

  // Registered ahead of the plain probes, so a lookup that accepted derived types would return
  // this view and fail the next check.
  SubProbe<AlphaProxy> derived("derived");
  EXPECT_EQ(cmd.getSource<Probe<AlphaProxy>>(), nullptr) << "a derived view type does not match";

  Probe<AlphaProxy> first("first"), second("second");
  Probe<BetaProxy> beta("beta");
  EXPECT_EQ(cmd.getSource<Probe<AlphaProxy>>(), &first);
  EXPECT_EQ(cmd.getSource<SubProbe<AlphaProxy>>(), &derived);
  EXPECT_EQ(cmd.getSource<Probe<BetaProxy>>(), nullptr) << "a view of another group";

  first.destroyView();
  EXPECT_EQ(cmd.getSource<Probe<AlphaProxy>>(), &second);
}

TEST_F(ProxyTest, AGroupThatWasNeverRegisteredIsAnErrorToRefreshOrAskForItsModel) {
  ProxyManager& manager = ProxyManager::Instance();
  EXPECT_THROW(manager.updateAsyn("NoSuchProxy"), std::logic_error);
  EXPECT_THROW(manager.refresh("NoSuchProxy"), std::logic_error);
  EXPECT_THROW(manager.getValue<AlphaModel>("NoSuchProxy"), std::logic_error);
  // Unlike the three calls above, find reports an unknown group with null and does not throw.
  EXPECT_EQ(manager.find("NoSuchProxy"), nullptr);
}

// ---- Destruction ----

TEST_F(ProxyTest, DestroyingAGroupLeavesAViewWithAUiUntilItLeavesTheStage) {
  Cmd<AlphaProxy> cmd;
  Probe<AlphaProxy> plain("plain"), staged("staged");
  gui::UIComponent& pane = componentOnStage();
  // Ties the view to the pane. From here on its destruction follows the pane's removal from the
  // stage, while the view without a UI is destroyed at once by destroyModule.
  staged.onlySingle(&pane);
  EXPECT_EQ(staged.ui(), &pane);
  frames(1);
  trace.clear();

  cmd.destroyModule();
  EXPECT_EQ(plain.destroys, 1);
  EXPECT_EQ(staged.destroys, 0);

  cmd.refresh();
  frames(1);
  EXPECT_TRUE(trace.empty()) << "both views left the group";

  pane.dispose();
  // The deferred destroy arrives now, and the view destroyed earlier is not destroyed a second
  // time.
  EXPECT_EQ(staged.destroys, 1);
  EXPECT_EQ(plain.destroys, 1);
}

TEST_F(ProxyTest, AViewIsDestroyedOnceWhateverAsksForIt) {
  using View = Probe<AlphaProxy>;
  // Each case asks for destruction at least twice by different routes, and destroys must still end
  // at 1. Attaching the pane twice covers a repeated stage listener.
  struct Case {
    const char* what;
    std::function<void(View&, gui::UIComponent&)> steps;
  };
  const Case cases[] = {
      {"two stage listeners, the group's destroy, then the stage removal",
       [](View& v, gui::UIComponent& pane) {
         v.onlySingle(&pane);
         v.onlySingle(&pane);
         v.destroyModule();
         pane.removeFromParent();
       }},
      {"destroyView twice", [](View& v, gui::UIComponent&) {
         v.destroyView();
         v.destroyView();
       }},
      {"destroyView, then the group's destroy", [](View& v, gui::UIComponent&) {
         v.destroyView();
         v.destroyModule();
       }},
      {"the stage removal, then destroyView", [](View& v, gui::UIComponent& pane) {
         v.onlySingle(&pane);
         pane.removeFromParent();
         v.destroyView();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case and gone at the end of the round, so no view or count carries over
    // to the next one.
    View view("view");
    c.steps(view, componentOnStage());
    EXPECT_EQ(view.destroys, 1);
  }
}

// ---- Scene components in a group ----

class MapProxy : public Proxy {
 protected:
  explicit MapProxy(bool isView) : Proxy("MapProxy", isView) {}
};

// Passes the group's calls on to a scene component. It does not own the component, so it must
// leave the group before the component is gone; the test checks that with getSource after the
// object is destroyed.
class MapMonoProxy : public ProxyView<MapProxy> {
 public:
  explicit MapMonoProxy(IMono* mono) : m_mono(mono) {}
  void update() override { m_mono->update(); }
  void destroy() override { m_mono->destroy(); }

 private:
  IMono* m_mono;
};

struct MonoCounts {
  int updates = 0;
  int destroys = 0;
};
// Kept outside the component because the test reads the counts after the component has been
// destroyed.
MonoCounts monoCounts;

class MonsterMono : public ProxyMonoBase<MapMonoProxy> {
 public:
  void update() override { ++monoCounts.updates; }
  void destroy() override { ++monoCounts.destroys; }
};

TEST_F(ProxyTest, AComponentOfAGroupIsUpdatedByItsRefreshesAndDestroyedWithItsObject) {
  monoCounts = {};
  engine::SceneObject& monster = engine::createObject("monster");
  MonsterMono& mono = monster.addComponent<MonsterMono>();
  // No frame has run yet, so the proxy must be made while the component is being added. Its
  // registration marks the group, which gives the first update below.
  ASSERT_NE(mono.proxy, nullptr);
  Cmd<MapProxy> cmd;
  EXPECT_EQ(cmd.getSource<MapMonoProxy>(), mono.proxy.get());

  frames(1);
  EXPECT_EQ(monoCounts.updates, 1);
  cmd.refresh();
  frames(1);
  EXPECT_EQ(monoCounts.updates, 2);

  engine::destroy(monster);
  frames(1);
  EXPECT_EQ(monoCounts.destroys, 1);
  EXPECT_EQ(cmd.getSource<MapMonoProxy>(), nullptr);
  // The group itself remains registered, so this refresh is legal; it just finds no view to
  // update.
  cmd.refresh();
  frames(2);
  EXPECT_EQ(monoCounts.updates, 2);
  EXPECT_EQ(monoCounts.destroys, 1);
}

// ---- Developer keys ----

TEST_F(ProxyTest, F5AndF6SetTheTestModeOutcomeAndSayItInTheErrorLog) {
  struct Case {
    engine::Key key;
    bool before;
    bool after;
    const char* line;
  };
  const Case cases[] = {
      {engine::Key::F5, false, true, "切换为正确模式"},
      {engine::Key::F6, true, false, "切换为错误模式"},
  };
  // No proxy is made in this test, so this call makes sure that the manager, whose pass reads the
  // keys, exists.
  ProxyManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts from the opposite value, so the key must really change the flag. Clearing
    // the log then lets the final check demand exactly one error line.
    StartupUI::WinOrLose = c.before;
    log.clear();
    eng().input().press(c.key);
    eng().input().release(c.key);
    EXPECT_EQ(StartupUI::WinOrLose, c.before) << "input applies in the next frame";
    frames(1);
    EXPECT_EQ(StartupUI::WinOrLose, c.after);
    EXPECT_EQ(errors(), (std::vector<std::string>{c.line}));
  }
}

}  // namespace
