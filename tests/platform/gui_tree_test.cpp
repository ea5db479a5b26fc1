// The UI object tree: deferred disposal, stage events, controllers,
// buttons and transitions on game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"
#include "support/EngineTest.h"

namespace {

// The objects these tests build belong to the UIRuntime, so a test holds plain references. Such a
// reference is good until the object has been disposed and a frame has ended.
class GuiTreeTest : public EngineTest {
 protected:
  gui::UIRuntime& runtime() { return gui::UIRuntime::instance(); }
  template <class T = gui::UIComponent>
  T& make(const std::string& name) {
    // adopt takes over the unique_ptr and hands back a reference. The new object has no parent yet
    // and so is off the stage until a test adds it somewhere.
    auto& o = runtime().adopt(std::make_unique<T>());
    o.setName(name);
    return o;
  }
  // Each handler writes "tag:name of the sender" into the one shared list, for example
  // "added:panel", so the list shows the order of events across several objects. The handler
  // captures the fixture and must not run after it is gone.
  gui::EventHandler recorder(const std::string& tag) {
    return gui::EventHandler([this, tag](gui::EventContext& c) { seen.push_back(tag + ":" + c.sender->name()); });
  }
  std::vector<std::string> seen;
};

TEST_F(GuiTreeTest, TheRootHasTheDesignSize) {
  EXPECT_FLOAT_EQ(gui::UIRoot::inst().width(), 1080);
  EXPECT_FLOAT_EQ(gui::UIRoot::inst().height(), 1920);
  auto& panel = make("panel");
  // The panel is never added to the root, so its size here cannot come from a parent.
  panel.makeFullScreen();
  EXPECT_FLOAT_EQ(panel.width(), 1080);
  EXPECT_FLOAT_EQ(panel.height(), 1920);
}

TEST_F(GuiTreeTest, DisposalTakesTheSubtreeOutAtOnceAndFreesItAtTheEndOfTheFrame) {
  auto& window = make("window");
  auto& child = make("child");
  auto& label = make<gui::UIText>("label");
  window.addChild(child);
  child.addChild(label);
  gui::UIRoot::inst().addChild(window);
  // After the frame below, child and label must not be touched any more. The weak references are
  // what can still be asked whether the memory is gone.
  core::WeakRef<gui::UIObject> childRef(&child), labelRef(&label);
  // The count includes window, child and label but not "late", which is made further down. Hence
  // the final figure of three fewer and one more.
  const auto before = runtime().objectCount();

  window.dispose();
  EXPECT_EQ(gui::UIRoot::inst().getChildIndex(window), -1);
  EXPECT_TRUE(child.isDisposed());
  EXPECT_TRUE(label.isDisposed());
  ASSERT_TRUE(childRef) << "still in memory until the end of the frame";

  // Safe no-ops on what is disposed.
  label.setText("still safe");
  // The refused object gets no parent, so the disposal of the window does not reach it and the
  // runtime goes on holding it.
  EXPECT_EQ(child.addChild(make("late")), nullptr);
  child.onClick().add(recorder("click"));
  child.dispatchClick();
  EXPECT_TRUE(seen.empty());
  window.dispose();

  frames(1);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(labelRef);
  EXPECT_EQ(runtime().objectCount(), before - 3 + 1) << "only the orphan 'late' stays";
}

TEST_F(GuiTreeTest, StageEventsFollowTheTreeParentsFirst) {
  auto& panel = make("panel");
  auto& inner = make("inner");
  auto& leaf = make<gui::UIImage>("leaf");
  panel.addChild(inner);
  inner.addChild(leaf);
  // The listeners are in place before the panel joins the root. Building the branch off the stage
  // fires nothing, so the first entries come from the root's addChild alone.
  for (gui::UIObject* o : std::vector<gui::UIObject*>{&panel, &inner, &leaf}) {
    o->onAddedToStage().add(recorder("added"));
    o->onRemovedFromStage().add(recorder("removed"));
  }
  EXPECT_FALSE(leaf.onStage());

  gui::UIRoot::inst().addChild(panel);
  EXPECT_EQ(seen, (std::vector<std::string>{"added:panel", "added:inner", "added:leaf"}));
  EXPECT_TRUE(leaf.onStage());

  seen.clear();
  auto& other = make("other");
  // No recorder listens on "other", so its own arrival on the stage and its later disposal leave
  // no entry in the list.
  gui::UIRoot::inst().addChild(other);
  // addChild on an object that already has a parent moves it. The whole branch leaves first, then
  // enters again, each time with the parent before its child.
  other.addChild(inner);   // moved between two parents on stage: out, then in
  EXPECT_EQ(seen, (std::vector<std::string>{"removed:inner", "removed:leaf", "added:inner", "added:leaf"}));

  seen.clear();
  other.addChildAt(inner, 0);   // reordered within its parent: stays on stage
  EXPECT_TRUE(seen.empty());

  // Disposal both takes the branch off the stage and ends its objects, yet each of them may report
  // the removal just once.
  other.dispose();
  EXPECT_EQ(seen, (std::vector<std::string>{"removed:inner", "removed:leaf"})) << "one event per object";

  seen.clear();
  // This object was never on the stage, so its disposal has no removal to report.
  auto& offStage = make("offStage");
  offStage.onRemovedFromStage().add(recorder("removed"));
  offStage.dispose();
  EXPECT_TRUE(seen.empty());
}

TEST_F(GuiTreeTest, ARemovedFromStageListenerMayDisposeTheObject) {
  auto& popup = make("popup");
  gui::UIRoot::inst().addChild(popup);
  // The listener calls dispose while removeFromParent is still running on the same object. That
  // works because disposal frees nothing before the end of the frame, so the outer call still has
  // a live object to finish with.
  popup.onRemovedFromStage().add(gui::EventHandler([&](gui::EventContext&) { popup.dispose(); }));
  popup.removeFromParent();
  EXPECT_TRUE(popup.isDisposed());
  EXPECT_EQ(popup.parent(), nullptr);
  frames(1);
}

TEST_F(GuiTreeTest, ATreeRefusesCyclesAndDirectLookupsAreExact) {
  auto& a = make("a");
  // The leading space belongs to the name. Lookups compare the whole text without trimming, so "b"
  // finds nothing while " b" does.
  auto& b = make(" b");
  a.addChild(b);
  // Putting a under its own child would close a loop and leave a walk up or down the tree without
  // an end. A refused addChild answers with a null pointer.
  EXPECT_EQ(b.addChild(a), nullptr);
  EXPECT_EQ(a.addChild(a), nullptr);
  EXPECT_EQ(a.getChild(" b"), &b);
  EXPECT_EQ(a.getChild("b"), nullptr);
  auto& grandchild = make("g");
  b.addChild(grandchild);
  EXPECT_EQ(a.getChild("g"), nullptr) << "direct children only";
  EXPECT_EQ(a.getChildAt(0), &b);
  EXPECT_EQ(a.getChildAt(1), nullptr);
}

TEST_F(GuiTreeTest, ControllersSelectByIndexAndNameAndReportRealChanges) {
  auto& owner = make("owner");
  // The second text of each pair is the page name that setSelectedPage looks for. The valid
  // indexes are 0 to 2.
  gui::Controller& c = owner.addController("c1", {{"0", "默认"}, {"1", "显示"}, {"2", ""}}, 0);
  int changes = 0;
  c.onChanged().add(gui::EventHandler([&](gui::EventContext&) { ++changes; }));

  c.setSelectedPage("显示");
  EXPECT_EQ(c.selectedIndex(), 1);
  EXPECT_EQ(c.previousIndex(), 0);
  c.setSelectedIndex(1);
  EXPECT_EQ(changes, 1) << "selecting the selected page is no change";
  c.setSelectedIndex(2);
  EXPECT_EQ(c.selectedPage(), "");

  // An unknown name and an index one past the last page each log one error and keep the selection
  // at 2. The change count therefore stays at the two real changes, 0 to 1 and 1 to 2.
  c.setSelectedPage("打开");
  c.setSelectedIndex(3);
  EXPECT_EQ(c.selectedIndex(), 2);
  EXPECT_EQ(log.texts(core::LogLevel::Error).size(), 2u);
  EXPECT_EQ(changes, 2);
}

TEST_F(GuiTreeTest, ButtonsChangeTheirStateAndLinkedPageBeforeClickListeners) {
  auto& screen = make("screen");
  gui::Controller& mode = screen.addController("PayMode", {{"0", "支付宝"}, {"1", "微信"}});
  auto& wx = make<gui::UIButton>("WXBtn");
  auto& check = make<gui::UIButton>("ConfirmBtn");
  auto& radio = make<gui::UIButton>("Tab");
  screen.addChild(wx);
  screen.addChild(check);
  screen.addChild(radio);
  check.setMode(gui::ButtonMode::Check);
  radio.setMode(gui::ButtonMode::Radio);
  wx.linkController(&mode, "微信");

  std::string pageSeenByListener;
  // The listener reads the controller in the middle of the click. It would still see the earlier
  // page if the button ran its listeners before switching the page.
  wx.onClick().add(gui::EventHandler([&](gui::EventContext&) { pageSeenByListener = mode.selectedPage(); }));
  wx.dispatchClick();
  EXPECT_EQ(pageSeenByListener, "微信");

  // A check button flips on each click, and the listener already sees the new state: true after
  // the first click, false after the second.
  std::vector<bool> states;
  check.onClick().add(gui::EventHandler([&](gui::EventContext&) { states.push_back(check.selected()); }));
  check.dispatchClick();
  check.dispatchClick();
  EXPECT_EQ(states, (std::vector<bool>{true, false}));

  int radioChanges = 0;
  radio.onChanged().add(gui::EventHandler([&](gui::EventContext&) { ++radioChanges; }));
  // A radio button can be clicked on but not off. The second click leaves it selected and reports
  // no change.
  radio.dispatchClick();
  radio.dispatchClick();
  EXPECT_TRUE(radio.selected());
  EXPECT_EQ(radioChanges, 1);
}

TEST_F(GuiTreeTest, TransitionsRunOnGameTime) {
  auto& owner = make("owner");
  gui::UIRoot::inst().addChild(owner);
  gui::Transition& t = owner.addTransition("t0", 0.5f, {{"stop", 0.25f}});
  EXPECT_FLOAT_EQ(t.labelTime("stop"), 0.25f);
  EXPECT_FLOAT_EQ(t.labelTime("none"), -1.0f);

  // At 30 fps a 0.5 s transition takes 15 frames, so 14 must not finish it. Two plays, or a 0.5 s
  // delay before one play, make 30 frames, hence 29. The two frames added afterwards leave one to
  // spare for rounding.
  struct Case {
    const char* what;
    int times;
    float delay;
    int framesBefore;   // frames at 30 fps that must not complete it
  } cases[] = {
      {"once", 1, 0.0f, 14},
      {"twice", 2, 0.0f, 29},
      {"after a delay", 1, 0.5f, 29},
  };
  for (const auto& c : cases) {
    int done = 0;
    t.play([&] { ++done; }, c.times, c.delay);
    frames(c.framesBefore);
    EXPECT_EQ(done, 0) << c.what;
    frames(2);
    EXPECT_EQ(done, 1) << c.what;
    EXPECT_FALSE(t.playing()) << c.what;
  }

  int done = 0;
  t.play([&] { ++done; });
  // Sixty frames would be two seconds of normal time, four times what the transition needs. Once
  // the scale is back at 1, the full 0.5 s is still to run.
  engine::Time::setTimeScale(0);
  frames(60);
  EXPECT_EQ(done, 0) << "stands still at time scale 0";
  engine::Time::setTimeScale(1);
  frames(16);
  EXPECT_EQ(done, 1);
}

TEST_F(GuiTreeTest, StoppingOrDisposingEndsATransitionWithoutItsCallbackUnlessAsked) {
  auto& owner = make("owner");
  gui::Transition& t = owner.addTransition("Ani", 0.3f);
  gui::Transition& instant = owner.addTransition("blink", 0.0f);
  int done = 0, stopped = 0, blinked = 0;

  t.play([&] { ++done; });
  // Twenty frames are about 0.67 s, longer than the 0.3 s transition, so a callback that was
  // merely late would show up here.
  t.stop();
  frames(20);
  EXPECT_EQ(done, 0);
  t.play([&] { ++stopped; });
  // The callback runs inside stop, as no frame passes before the count is checked.
  t.stop(true);
  EXPECT_EQ(stopped, 1);

  instant.play([&] { ++blinked; });
  EXPECT_EQ(blinked, 0) << "a zero duration completes at the next tick, not inside play";
  frames(1);
  EXPECT_EQ(blinked, 1);

  // A count of -1 repeats without end. Sixty frames cover more than six rounds of 0.3 s, and the
  // callback is not called between rounds.
  t.play([&] { ++done; }, -1);
  frames(60);
  EXPECT_TRUE(t.playing()) << "plays until stopped";
  owner.dispose();
  frames(20);
  EXPECT_EQ(done, 0);
}

}  // namespace
