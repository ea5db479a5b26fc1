// Deferred destruction of scene objects and components, and weak handles
// that read empty once their object is freed.

#include <algorithm>
#include <string>
#include <vector>

#include "Probe.h"
#include "support/EngineTest.h"

namespace {

using Entries = std::vector<std::string>;
using probe::Probe;
using ObjectRef = core::WeakRef<engine::SceneObject>;
using ComponentRef = core::WeakRef<engine::Component>;

// Scripted probes write "name.hook" entries to a shared journal while objects and components are
// destroyed and frames are stepped. A typical test builds a scene, takes the journal to empty it
// of setup entries, destroys something, steps one frame, then reads the journal and the weak
// handles. Destruction has two stages: the mark hides the target from lookups and updates at once,
// and the end of the frame runs onDisable and onDestroy and frees it. After that frame a destroyed
// target may be examined only through its weak handle.
class DestructionTest : public probe::ProbeTest {
 protected:
  // Both entries must exist before they are compared: indexOf gives -1 for a missing one, which
  // would sort before every real index and let a lost earlier entry pass. A failed ASSERT leaves
  // only this helper, so the calling test goes on.
  void expectBefore(const std::string& earlier, const std::string& later) {
    const int a = journal.indexOf(earlier);
    const int b = journal.indexOf(later);
    ASSERT_NE(a, -1) << earlier << " missing";
    ASSERT_NE(b, -1) << later << " missing";
    EXPECT_LT(a, b) << earlier << " should come before " << later;
  }

};

TEST_F(DestructionTest, ObjectDestroyedInUpdateStaysReachableUntilEndOfFrame) {
  auto& victim = eng().createObject("victim");
  ObjectRef victimRef(&victim);
  ComponentRef partRef(&add(victim, "v"));

  // Each flag starts at the value that fails the test, so a lateUpdate hook that never runs cannot
  // pass unnoticed.
  bool reachableLate = false;
  bool markedLate = false;
  bool foundLate = true;
  add(eng().createObject("killer"), "k",
      {{"update",
        [victimRef](Probe&) {
          if (auto* v = victimRef.get()) engine::destroy(*v);
        }},
       {"lateUpdate", [&, victimRef](Probe&) {
          reachableLate = victimRef.get() != nullptr && partRef.get() != nullptr;
          // The short circuit matters: the handle is dereferenced only when it was just found to
          // be non-empty.
          markedLate = reachableLate && victimRef->isDestroying();
          foundLate = engine::Engine::current().find("victim") != nullptr;
        }}});
  journal.take();

  frames(1);
  EXPECT_TRUE(reachableLate) << "a destroyed object lives until the end of the frame";
  EXPECT_TRUE(markedLate);
  EXPECT_FALSE(foundLate) << "lookups skip an object being destroyed";
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(partRef);
  // isSet stays true after the object is freed, which tells an expired handle from one that was
  // never assigned.
  EXPECT_TRUE(victimRef.isSet());
  EXPECT_EQ(eng().objectCount(), 1u);
  expectBefore("k.lateUpdate", "v.onDisable");
  expectBefore("v.onDisable", "v.onDestroy");
}

TEST_F(DestructionTest, DestroyedObjectIsSkippedByUpdatesAtOnce) {
  const ObjectRef early(&eng().createObject("early")), late(&eng().createObject("late"));
  // `late` is destroyed in frame 2 from an update that runs before its own;
  // `early` between frames 1 and 2.
  add(eng().createObject("killer"), "k", {{"update", [late](Probe&) {
                                             // The first frames(1) call is frame 1, where this
                                             // hook does nothing, so both objects get one normal
                                             // frame before the checks.
                                             if (engine::Time::frameCount() != 2) return;
                                             if (auto* o = late.get()) engine::destroy(*o);
                                           }}});
  add(*early.get(), "e");
  // Added after "k", so in frame 2 the destroying update has already run when the turn of "l"
  // comes in the same pass.
  add(*late.get(), "l");
  frames(1);
  journal.take();

  engine::destroy(*early.get());
  frames(1);

  // Frame 1 journaled these same entries; the take() above removed them, so a hit here can only
  // come from frame 2.
  for (const char* skipped : {"e.update", "e.lateUpdate", "l.update", "l.lateUpdate"})
    EXPECT_EQ(journal.indexOf(skipped), -1) << skipped;
  EXPECT_NE(journal.indexOf("e.onDestroy"), -1);
  EXPECT_NE(journal.indexOf("l.onDestroy"), -1);
}

TEST_F(DestructionTest, DestroyingParentEndsSubtreeParentsFirstComponentsInOrder) {
  auto& root = eng().createObject("root");
  auto& a = childOf(root, "a");
  auto& aa = childOf(a, "aa");
  auto& quiet = childOf(root, "quiet");
  auto& bystander = eng().createObject("bystander");
  add(root, "r1");
  add(root, "r2");
  add(a, "a1");
  add(a, "a2");
  add(aa, "aa1");
  add(quiet, "q1");
  add(bystander, "x");
  // Deactivated before the journal is emptied, so an onDisable caused by this call is not counted
  // with those of the destruction.
  quiet.setActive(false);
  frames(1);
  std::vector<ObjectRef> subtree{&root, &a, &aa, &quiet};
  journal.take();

  engine::destroy(root);
  frames(1);

  for (const auto& ref : subtree) EXPECT_FALSE(ref);
  EXPECT_EQ(eng().objectCount(), 1u);
  // The six are r1, r2, a1, a2, aa1 and q1: an inactive component still gets its onDestroy.
  EXPECT_EQ(journal.of("onDestroy").size(), 6u) << "one onDestroy per component of the subtree";
  EXPECT_EQ(journal.indexOf("x.onDestroy"), -1);
  EXPECT_EQ(journal.indexOf("q1.onDisable"), -1) << "an inactive component is not disabled twice";

  // q1 is left out because it has no onDisable entry here, and expectBefore fails on a missing
  // one.
  for (const char* c : {"r1", "r2", "a1", "a2", "aa1"})
    expectBefore(std::string(c) + ".onDisable", std::string(c) + ".onDestroy");
  // Components of one object in order of addition; parents before children.
  expectBefore("r1.onDisable", "r2.onDisable");
  expectBefore("r1.onDestroy", "r2.onDestroy");
  expectBefore("a1.onDisable", "a2.onDisable");
  expectBefore("a1.onDestroy", "a2.onDestroy");
  // Order is checked within each hook only. Whether r2.onDestroy comes before or after
  // a1.onDisable is left open.
  expectBefore("r2.onDisable", "a1.onDisable");
  expectBefore("r2.onDestroy", "a1.onDestroy");
  expectBefore("r2.onDestroy", "q1.onDestroy");
  expectBefore("a2.onDisable", "aa1.onDisable");
  expectBefore("a2.onDestroy", "aa1.onDestroy");
}

TEST_F(DestructionTest, DestroyingChildUnlinksItFromLiveParent) {
  auto& root = eng().createObject("root");
  auto& gone = childOf(root, "gone");
  auto& kept = childOf(root, "kept");
  childOf(gone, "under");

  engine::destroy(gone);
  frames(1);

  // Must stop the test on failure, since child(0) is read next.
  ASSERT_EQ(root.transform().childCount(), 1u);
  EXPECT_EQ(&root.transform().child(0), &kept.transform());
  EXPECT_EQ(eng().objectCount(), 2u);
}

// A type of its own, so the search by type can match only the one component inside the dying
// subtree.
struct Marker : engine::Component {};

TEST_F(DestructionTest, LookupsSkipDestroyedSubtreeAtOnce) {
  auto& root = eng().createObject("root");
  auto& dying = childOf(root, "twin");
  childOf(dying, "under").addComponent<Marker>();
  auto& live = childOf(root, "twin");
  auto& lonelyRoot = eng().createObject("lonely");

  // No frame is stepped in this test: both objects still exist, and the lookups below must leave
  // them out by their mark alone.
  engine::destroy(dying);
  engine::destroy(lonelyRoot);
  // The dying twin was created first, so a search that stopped at the first matching name would
  // miss the live one.
  EXPECT_EQ(eng().findByPath("root/twin"), &live) << "the live namesake is found";
  EXPECT_EQ(eng().findByPath("root/twin/under"), nullptr);
  EXPECT_EQ(eng().find("under"), nullptr);
  EXPECT_EQ(eng().findObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(eng().findByPath("lonely"), nullptr);
  EXPECT_EQ(eng().rootObjects(), (std::vector<engine::SceneObject*>{&root}));
}

TEST_F(DestructionTest, ComponentDestroyedAloneLeavesObjectAndNeighbours) {
  auto& object = eng().createObject("object");
  ObjectRef objectRef(&object);
  add(object, "c1");
  ComponentRef c2(&add(object, "c2"));
  add(object, "c3");
  frames(1);
  journal.take();

  std::size_t visibleAfterDestroy = 0;
  bool once = false;
  // Index 0 is c1, which updates before c2, so c2 is destroyed ahead of its own update in that
  // frame.
  object.getComponents<Probe>()[0]->on("update", [&, c2](Probe& self) {
    if (once) return;
    once = true;
    if (auto* c = c2.get()) engine::destroy(*c);
    // Counts c1 and c3 while c2 is marked but not yet freed.
    visibleAfterDestroy = self.sceneObject().getComponents<Probe>().size();
  });
  frames(1);

  EXPECT_EQ(visibleAfterDestroy, 2u) << "a destroyed component is skipped by lookups at once";
  EXPECT_FALSE(c2);
  ASSERT_TRUE(objectRef);
  EXPECT_EQ(object.componentCount(), 2u);
  expectBefore("c2.onDisable", "c2.onDestroy");
  EXPECT_EQ(journal.indexOf("c1.onDestroy"), -1);
  EXPECT_EQ(journal.indexOf("c3.onDestroy"), -1);

  journal.take();
  frames(1);
  EXPECT_EQ(journal.of("update"), (Entries{"c1.update", "c3.update"}));
}

TEST_F(DestructionTest, HooksThatDestroyMoreAreHandledInTheSameFrame) {
  auto& first = eng().createObject("first");
  auto& firstChild = childOf(first, "firstChild");
  auto& second = eng().createObject("second");
  auto& third = eng().createObject("third");
  auto& keeper = eng().createObject("keeper");
  add(firstChild, "fc");
  add(second, "s");
  add(third, "t");
  add(keeper, "k");
  // The keeper holds two probes and only this one is destroyed, so the object must survive with a
  // component count of 1.
  ComponentRef keeperPart(&add(keeper, "kp"));
  const ObjectRef firstRef(&first), childRef(&firstChild), secondRef(&second), thirdRef(&third);

  // While it is destroyed, `first` destroys itself and its child again,
  // another root and a component of a live object; `second` in turn
  // destroys `third` from its onDisable.
  add(first, "f", {{"onDestroy", [=](Probe&) {
                      // The first two are already being destroyed, so these calls must not queue
                      // them again; only `second` is new.
                      for (auto ref : {firstRef, childRef, secondRef})
                        if (auto* o = ref.get()) engine::destroy(*o);
                      if (auto* c = keeperPart.get()) engine::destroy(*c);
                    }}});
  // This makes a chain: destroying `first` marks `second`, whose onDisable marks `third`. A single
  // pass over the objects marked at the start would leave `third` alive after the frame.
  second.getComponent<Probe>()->on("onDisable", [thirdRef](Probe&) {
    if (auto* o = thirdRef.get()) engine::destroy(*o);
  });
  journal.take();

  engine::destroy(first);
  frames(1);

  for (const auto& ref : {firstRef, childRef, secondRef, thirdRef}) EXPECT_FALSE(ref);
  EXPECT_FALSE(keeperPart);
  ASSERT_NE(eng().find("keeper"), nullptr);
  EXPECT_EQ(keeper.componentCount(), 1u);
  for (const char* c : {"f", "fc", "s", "t", "kp"}) {
    const std::string entry = std::string(c) + ".onDestroy";
    // Exactly one entry each, although `first` and its child were passed to destroy again during
    // their own destruction.
    EXPECT_EQ(std::count(journal.entries().begin(), journal.entries().end(), entry), 1) << entry;
  }
}

TEST_F(DestructionTest, ReusedSlotDoesNotReviveOldReference) {
  auto& first = eng().createObject("first");
  const ObjectRef old(&first);
  engine::destroy(first);
  frames(1);

  auto& second = eng().createObject("second");
  const ObjectRef fresh(&second);
  // The test proves something only if the slot is reused. Then both handles name the same slot,
  // and the generation alone keeps the old one from reaching the new object.
  ASSERT_EQ(fresh.id().slot, old.id().slot) << "the freed slot was expected to be reused";
  EXPECT_NE(fresh.id().generation, old.id().generation);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_TRUE(old.expired());
  EXPECT_FALSE(old == fresh);
  EXPECT_EQ(fresh.get(), &second);
}

}  // namespace
