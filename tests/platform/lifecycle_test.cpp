// Order of the component hooks within a frame and across activation
// changes, and how an error in one hook leaves the rest of the frame alone.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "support/EngineTest.h"

namespace {

using Entries = std::vector<std::string>;
using probe::Probe;

// Adds nothing to its base, but gives these tests their suite name and serves as the base of the
// two parameterized fixtures further down.
class LifecycleTest : public probe::ProbeTest {
 protected:

};

// Waits before it writes, so starting the routine records nothing until a frame runs. The label is
// taken by value because the coroutine outlives the call that made it, while the journal is held
// by reference and must outlive the routine.
engine::Routine markEveryFrame(probe::Journal& journal, std::string label) {
  for (;;) {
    co_await engine::nextFrame();
    journal.add(label + ".routine");
  }
}

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponent) {
  auto& object = eng().createObject("object");
  std::string nameSeenInAwake;
  // Reading the owner's name inside the hook shows that the component is attached to its object
  // before awake runs.
  add(object, "a", {{"awake", [&](Probe& p) { nameSeenInAwake = p.sceneObject().name(); }}});
  // No frame has run, so both hooks come from add itself. take() also empties the journal, so each
  // later check sees only what is new.
  EXPECT_EQ(journal.take(), (Entries{"a.awake", "a.onEnable"}));
  EXPECT_EQ(nameSeenInAwake, "object");
}

TEST_F(LifecycleTest, FramePhasesRunStartUpdateRoutinesThenLateUpdate) {
  auto& first = eng().createObject("first");
  auto& second = eng().createObject("second");
  auto& a = add(first, "a");
  add(second, "b");
  a.startRoutine(markEveryFrame(journal, "a"));
  // Drops the awake and onEnable entries, leaving only what the frames write.
  journal.take();

  frames(2);
  // Start is no separate pass over all components: a starts and updates before b starts. Routines
  // wait until every update is done, and lateUpdate comes last. The second frame has no start
  // entries.
  EXPECT_EQ(journal.take(), (Entries{"a.start", "a.update", "b.start", "b.update", "a.routine", "a.lateUpdate",
                                     "b.lateUpdate",  //
                                     "a.update", "b.update", "a.routine", "a.lateUpdate", "b.lateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsOnlyAwakeUntilActivated) {
  auto& object = eng().createObject("object");
  object.setActive(false);
  add(object, "a");
  // Awake does not depend on activation, while onEnable and start do.
  EXPECT_EQ(journal.take(), (Entries{"a.awake"}));

  frames(2);
  EXPECT_TRUE(journal.take().empty());

  object.setActive(true);
  EXPECT_EQ(journal.take(), (Entries{"a.onEnable"}));
  frames(1);
  // Start waits for the first frame in which the object is active, even though two frames have
  // gone by.
  EXPECT_EQ(journal.take(), (Entries{"a.start", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentWaitsAndStartsOnlyOnce) {
  auto& object = eng().createObject("object");
  auto& a = add(object, "a");
  a.setEnabled(false);
  EXPECT_EQ(journal.take(), (Entries{"a.awake", "a.onEnable", "a.onDisable"}));

  frames(2);
  EXPECT_TRUE(journal.take().empty()) << "a disabled component must not start or update";

  a.setEnabled(true);
  a.setEnabled(true);   // no change, no hook
  frames(1);
  EXPECT_EQ(journal.take(), (Entries{"a.onEnable", "a.start", "a.update", "a.lateUpdate"}));

  // Switching off and on between frames runs both hooks at once, but start is not repeated.
  a.setEnabled(false);
  a.setEnabled(true);
  frames(1);
  EXPECT_EQ(journal.take(), (Entries{"a.onDisable", "a.onEnable", "a.update", "a.lateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesSubtreeParentsFirst) {
  auto& root = eng().createObject("root");
  auto& child = childOf(root, "child");
  auto& grandchild = childOf(child, "grandchild");
  auto& sleeper = childOf(root, "sleeper");
  add(root, "r");
  add(child, "c1");
  add(child, "c2");
  add(grandchild, "g");
  add(sleeper, "s");
  // Its own onDisable falls here and is dropped by the take below, so later entries for "s" could
  // come only from the root.
  sleeper.setActive(false);
  frames(1);
  journal.take();

  root.setActive(false);
  // The order is parent before child, and on one object the order in which components were added.
  // The sleeper is missing because it was already off.
  EXPECT_EQ(journal.take(), (Entries{"r.onDisable", "c1.onDisable", "c2.onDisable", "g.onDisable"}));
  // Deactivating a parent leaves the child's own flag set. Only the combined state turns false,
  // which is how the subtree comes back when the root does.
  EXPECT_TRUE(grandchild.activeSelf());
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_EQ(eng().find("grandchild"), nullptr) << "find skips inactive objects";

  frames(2);
  EXPECT_TRUE(journal.take().empty()) << "inactive objects must not update";

  root.setActive(true);
  EXPECT_EQ(journal.take(), (Entries{"r.onEnable", "c1.onEnable", "c2.onEnable", "g.onEnable"}));
  EXPECT_FALSE(sleeper.activeInHierarchy()) << "an object inactive itself stays inactive";

  frames(1);
  EXPECT_EQ(journal.of("update"), (Entries{"r.update", "c1.update", "c2.update", "g.update"}));
}

TEST_F(LifecycleTest, ReparentingChangesActivation) {
  auto& hidden = eng().createObject("hidden");
  hidden.setActive(false);
  auto& mover = eng().createObject("mover");
  add(mover, "m");
  journal.take();

  ASSERT_TRUE(mover.transform().setParent(&hidden.transform()));
  // Activation follows the new parent inside setParent itself, with no frame in between.
  EXPECT_EQ(journal.take(), (Entries{"m.onDisable"}));
  EXPECT_FALSE(mover.activeInHierarchy());

  // A null parent makes the object a root again, so only its own flag counts.
  ASSERT_TRUE(mover.transform().setParent(nullptr));
  EXPECT_EQ(journal.take(), (Entries{"m.onEnable"}));
  EXPECT_TRUE(mover.activeInHierarchy());
}

// Components that leave update or lateUpdate as they are still start, and
// keep the phases they do override.
struct StartOnly : engine::Component {
  // In the initializers the name in brackets is the parameter, so the reference member binds to
  // the caller's journal, which has to outlive the component.
  StartOnly(probe::Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
  void onStart() override { journal.add(label + ".start"); }
  probe::Journal& journal;
  std::string label;
};

// Takes onStart from its base and adds one phase, so it still leaves the plain update untouched.
struct LateOnly : StartOnly {
  using StartOnly::StartOnly;
  void onLateUpdate() override { journal.add(label + ".lateUpdate"); }
};

TEST_F(LifecycleTest, ComponentsWithoutUpdateStillStartAndLateUpdate) {
  auto& object = eng().createObject("object");
  auto& hidden = eng().createObject("hidden");
  hidden.setActive(false);
  object.addComponent<StartOnly>(journal, "s");
  hidden.addComponent<StartOnly>(journal, "h");
  auto& late = object.addComponent<LateOnly>(journal, "l");
  frames(2);
  // Both starts come before the first lateUpdate, and neither repeats in the second frame. "h" is
  // missing because its object is inactive.
  EXPECT_EQ(journal.take(), (Entries{"s.start", "l.start", "l.lateUpdate", "l.lateUpdate"}));

  // The frame spent disabled gives no lateUpdate, and enabling again gives no second start. In the
  // entries below only "h", active for the first time, starts.
  late.setEnabled(false);
  frames(1);
  late.setEnabled(true);
  hidden.setActive(true);
  frames(2);
  EXPECT_EQ(journal.take(), (Entries{"h.start", "l.lateUpdate", "l.lateUpdate"}));
}

// A component added from inside a hook of the frame loop joins the frame
// loop only in the next frame.
class AddedDuringFrameTest : public LifecycleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AddedDuringFrameTest, StartsAndUpdatesFromNextFrame) {
  const std::string hook = GetParam();
  auto& host = eng().createObject("host");
  add(host, "a");
  frames(1);
  journal.take();

  auto& target = eng().createObject("target");
  bool added = false;
  add(host, "adder", {{hook, [this, &target, &added](Probe&) {
                         // The hook may run again in the second frame, and without this guard it
                         // would add the components twice.
                         if (added) return;
                         added = true;
                         add(target, "n");
                         add(eng().createObject("made"), "m");
                       }}});
  frames(1);
  const Entries first = journal.take();
  for (const auto& e : first) {
    EXPECT_NE(e, "n.start");
    EXPECT_NE(e, "n.update");
    EXPECT_NE(e, "n.lateUpdate");
    EXPECT_NE(e, "m.start");
    EXPECT_NE(e, "m.update");
  }
  // Awake and onEnable run at once even in the middle of a frame; only the frame phases wait.
  EXPECT_NE(std::find(first.begin(), first.end(), "n.awake"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "n.onEnable"), first.end());

  frames(1);
  // The newcomers take their place behind the components already there, in the order they were
  // added.
  EXPECT_EQ(journal.of("update"), (Entries{"a.update", "adder.update", "n.update", "m.update"}));
  EXPECT_EQ(journal.of("start"), (Entries{"n.start", "m.start"}));
  EXPECT_EQ(journal.of("lateUpdate"), (Entries{"a.lateUpdate", "adder.lateUpdate", "n.lateUpdate", "m.lateUpdate"}));
}

INSTANTIATE_TEST_SUITE_P(Hooks, AddedDuringFrameTest, ::testing::Values("start", "update", "lateUpdate"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LifecycleTest, ErrorInUpdateIsLoggedAndFrameGoesOn) {
  auto& object = eng().createObject("object");
  add(object, "before");
  add(object, "bad", {{"update", [](Probe&) { throw std::runtime_error("update broke"); }}});
  add(eng().createObject("other"), "after");
  journal.take();

  EXPECT_NO_THROW(frames(2));
  // The probe writes its entry before it runs the throwing action, so "bad.update" shows up. It
  // does so in both frames, since an error does not switch the component off.
  EXPECT_EQ(journal.of("update"),
            (Entries{"before.update", "bad.update", "after.update", "before.update", "bad.update", "after.update"}));
  // Three components in two frames make six, so the one that threw in update still gets its
  // lateUpdate.
  EXPECT_EQ(journal.of("lateUpdate").size(), 6u);

  const auto errors = log.texts(core::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& e : errors) {
    // rfind with position 0 matches only at the very start, so this tests the prefix of the log
    // line.
    EXPECT_EQ(e.rfind("[Engine] update of", 0), 0u) << e;
    EXPECT_NE(e.find("update broke"), std::string::npos) << e;
  }
}

// Whatever escapes any hook is caught where the engine called it and
// logged; a neighbour's same hook still runs.
class HookErrorTest : public LifecycleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HookErrorTest, IsCaughtAndLogged) {
  const std::string hook = GetParam();
  auto& object = eng().createObject("object");
  // Turns false once the object is freed, which lets the test see the destruction without touching
  // the object.
  core::WeakRef<engine::SceneObject> ref(&object);
  // The steps pass through every hook in the list: add gives awake and onEnable, the frame gives
  // start, update and lateUpdate, deactivating gives onDisable, and destroy with one more frame
  // gives onDestroy. "bad" is added first, so its error comes before the neighbour's turn.
  EXPECT_NO_THROW({
    add(object, "bad", {{hook, [hook](Probe&) { throw std::runtime_error(hook + " broke"); }}});
    add(object, "good");
    frames(1);
    object.setActive(false);
    object.setActive(true);
    engine::destroy(object);
    frames(1);
  });
  EXPECT_FALSE(ref) << "the object is freed despite the error";
  EXPECT_NE(journal.indexOf("good." + hook), -1) << "the neighbour's " << hook << " ran";

  bool logged = false;
  // A line must name the hook at its start and also carry the thrown text, so an unrelated error
  // cannot satisfy the check.
  for (const auto& e : log.texts(core::LogLevel::Error))
    if (e.rfind("[Engine] " + hook + " of", 0) == 0 && e.find(hook + " broke") != std::string::npos) logged = true;
  EXPECT_TRUE(logged) << "no error line for " << hook;
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookErrorTest,
                         ::testing::Values("awake", "onEnable", "start", "update", "lateUpdate", "onDisable",
                                           "onDestroy"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
