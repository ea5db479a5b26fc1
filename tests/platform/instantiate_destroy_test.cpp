// Immediate destruction (also from inside the frame loop's passes) and
// template cloning with Engine::instantiate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/HighlightEffect.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Terrain.h"
#include "platform/core/Object.h"
#include "Probe.h"

namespace {

using probe::Journal;
using probe::Probe;
using Strings = std::vector<std::string>;

class DestroyImmediate : public probe::ProbeTest {
 protected:
  // Only the destruction hooks, in order.
  static Strings endings(const Strings& entries) {
    Strings out;
    for (const auto& e : entries)
      if (e.ends_with(".onDisable") || e.ends_with(".onDestroy")) out.push_back(e);
    return out;
  }
};

TEST_F(DestroyImmediate, RunsTheHooksAndFreesTheSubtreeAtOnce) {
  auto& root = eng().createObject("root");
  auto& child = childOf(root, "child");
  auto& keep = eng().createObject("keep");
  add(root, "r1");
  add(root, "r2");
  add(child, "c");
  core::WeakRef<engine::SceneObject> rootRef(&root), childRef(&child);
  const std::size_t before = eng().objectCount();
  journal.take();

  eng().destroyImmediate(root);
  EXPECT_EQ(journal.take(),
            (Strings{"r1.onDisable", "r1.onDestroy", "r2.onDisable", "r2.onDestroy", "c.onDisable", "c.onDestroy"}));
  EXPECT_EQ(rootRef.get(), nullptr);
  EXPECT_EQ(childRef.get(), nullptr);
  EXPECT_EQ(eng().objectCount(), before - 2);
  EXPECT_EQ(eng().find("child"), nullptr);
  frames(2);
  EXPECT_TRUE(journal.entries().empty()) << "nothing runs again at the end of the frame";
  EXPECT_EQ(eng().find("keep"), &keep);
}

TEST_F(DestroyImmediate, AChildGoesAndItsParentStays) {
  auto& root = eng().createObject("root");
  auto& child = childOf(root, "child");
  add(child, "c");
  eng().destroyImmediate(child);
  EXPECT_EQ(root.transform().childCount(), 0u);
  // An object already marked by destroy() goes at once too, once.
  auto& marked = childOf(root, "marked");
  add(marked, "m");
  eng().destroy(marked);
  journal.take();
  eng().destroyImmediate(marked);
  EXPECT_EQ(journal.take(), (Strings{"m.onDisable", "m.onDestroy"}));
  frames(1);
  EXPECT_TRUE(journal.entries().empty());
}

TEST_F(DestroyImmediate, OneComponent) {
  auto& o = eng().createObject("o");
  add(o, "a");
  auto& b = add(o, "b");
  add(o, "c");
  journal.take();
  eng().destroyImmediate(b);
  EXPECT_EQ(journal.take(), (Strings{"b.onDisable", "b.onDestroy"}));
  EXPECT_EQ(o.componentCount(), 2u);
  frames(1);
  EXPECT_EQ(journal.of("update"), (Strings{"a.update", "c.update"}));
}

TEST_F(DestroyImmediate, DuringTheUpdatePassTheRestStillRunsOnce) {
  // Each case: which probe destroys what from its update; what must update in that frame.
  struct Case {
    const char* what;
    int actor;        // index of the probe that acts
    int victim;       // index of the object it destroys at once
    Strings updated;  // updates of that frame
  };
  const std::vector<Case> cases{
      {"a later object", 0, 2, {"p0.update", "p1.update", "p3.update"}},
      {"an earlier object", 2, 0, {"p0.update", "p1.update", "p2.update", "p3.update"}},
      {"its own object", 1, 1, {"p0.update", "p1.update", "p2.update", "p3.update"}},
  };
  for (const auto& c : cases) {
    std::vector<engine::SceneObject*> objects;
    std::vector<Probe*> probes;
    for (int i = 0; i < 4; ++i) {
      std::string objectName = "o";
      objectName += std::to_string(i);
      std::string probeName = "p";
      probeName += std::to_string(i);
      objects.push_back(&eng().createObject(objectName));
      probes.push_back(&add(*objects.back(), probeName));
    }
    frames(1);
    journal.take();
    engine::SceneObject* victim = objects[static_cast<std::size_t>(c.victim)];
    bool done = false;
    probes[static_cast<std::size_t>(c.actor)]->on("update", [this, victim, &done](Probe&) {
      if (done) return;
      done = true;
      eng().destroyImmediate(*victim);
    });
    frames(1);
    EXPECT_EQ(journal.of("update"), c.updated) << c.what;
    journal.take();
    frames(1);
    EXPECT_EQ(journal.of("update").size(), 3u) << c.what;
    for (auto* o : objects)
      if (o != victim) eng().destroyImmediate(*o);
    journal.take();
  }
}

TEST_F(DestroyImmediate, InsideTheDeferredDestructionOfAnother) {
  auto& doomed = eng().createObject("doomed");
  auto& other = eng().createObject("other");
  auto& otherChild = childOf(doomed, "doomedChild");
  add(other, "o");
  add(otherChild, "dc");
  // While "doomed" is being destroyed, it frees "other" at once and tries
  // its own child (already going: nothing more happens to it).
  add(doomed, "d").on("onDestroy", [this, &other, &otherChild](Probe&) {
    eng().destroyImmediate(other);
    eng().destroyImmediate(otherChild);
  });
  frames(1);
  journal.take();
  eng().destroy(doomed);
  frames(1);
  EXPECT_EQ(endings(journal.take()), (Strings{"d.onDisable", "d.onDestroy", "o.onDisable", "o.onDestroy", "dc.onDisable",
                                     "dc.onDestroy"}));
  EXPECT_EQ(eng().objectCount(), 0u);
}

TEST_F(DestroyImmediate, AComponentScheduledForTheEndOfTheFrame) {
  auto& o = eng().createObject("o");
  auto& a = add(o, "a");
  auto& b = add(o, "b");
  // Both are scheduled; a's hook frees b at once before the pass reaches it.
  eng().destroy(a);
  eng().destroy(b);
  a.on("onDestroy", [this, &b](Probe&) { eng().destroyImmediate(b); });
  journal.take();
  frames(1);
  EXPECT_EQ(journal.take(), (Strings{"a.onDisable", "a.onDestroy", "b.onDisable", "b.onDestroy"}));
  EXPECT_EQ(o.componentCount(), 0u);
}

TEST_F(DestroyImmediate, FromAnActivationHook) {
  // Deactivating the parent walks its children; the first one's onDisable
  // frees the second and a component of the parent at once.
  auto& parent = eng().createObject("parent");
  add(parent, "p1");
  auto& p2 = add(parent, "p2");
  auto& first = childOf(parent, "first");
  auto& second = childOf(parent, "second");
  auto& third = childOf(parent, "third");
  add(first, "f").on("onDisable", [this, &second, &p2](Probe& self) {
    self.on("onDisable", nullptr);   // once
    eng().destroyImmediate(second);
    eng().destroyImmediate(p2);
  });
  add(second, "s");
  add(third, "t");
  journal.take();
  parent.setActive(false);
  EXPECT_EQ(journal.take(),
            (Strings{"p1.onDisable", "p2.onDisable", "f.onDisable", "s.onDisable", "s.onDestroy", "p2.onDestroy",
                     "t.onDisable"}));
  EXPECT_EQ(parent.transform().childCount(), 2u);
  parent.setActive(true);
  EXPECT_EQ(journal.take(), (Strings{"p1.onEnable", "f.onEnable", "t.onEnable"}));
}

class Instantiate : public probe::ProbeTest {};

TEST_F(Instantiate, CopiesTheTreeAndTheComponentsThatCopyThemselves) {
  auto& original = eng().createObject("Tree");
  original.setTag("Props");
  original.setLayer(11);
  original.transform().setLocalPosition({1, 2, 3});
  original.transform().setLocalEulerAngles({0, 30, 0});
  original.transform().setLocalScale({2, 2, 2});
  auto& r = original.addComponent<engine::MeshRenderer>();
  r.setLocalBounds(engine::Bounds({0, 1, 0}, {1, 2, 1}));
  r.materials().push_back(std::make_shared<engine::Material>("Standard"));
  r.materials().push_back(nullptr);
  original.addComponent<engine::HighlightEffect>().setConstantHighlight({0, 1, 0, 1});
  add(original, "probe");   // does not copy itself: left out
  auto& leaf = childOf(original, "Leaf");
  leaf.setActive(false);
  leaf.addComponent<engine::Terrain>().setLocalBounds(engine::Bounds({0, 0, 0}, {4, 1, 4}));
  auto& camObject = childOf(original, "Eye");
  auto& cam = camObject.addComponent<engine::Camera>();
  cam.setFieldOfView(40);
  cam.setEnabled(false);
  childOf(original, "Gone");
  eng().destroy(original.transform().find("Gone")->sceneObject());   // marked objects are not copied

  auto& holder = eng().createObject("holder");
  holder.transform().setPosition({100, 0, 0});
  engine::SceneObject& copy = eng().instantiate(original, &holder.transform());

  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.name(), "Tree");
  EXPECT_EQ(copy.tag(), "Props");
  EXPECT_EQ(copy.layer(), 11);
  EXPECT_EQ(copy.transform().parent(), &holder.transform());
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));   // the local pose is kept
  EXPECT_TRUE(engine::approximately(copy.transform().localRotation(), original.transform().localRotation()));
  EXPECT_EQ(copy.transform().localScale(), glm::vec3(2));
  ASSERT_EQ(copy.componentCount(), 2u);
  auto* rc = copy.getComponent<engine::MeshRenderer>();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->localBounds(), r.localBounds());
  ASSERT_EQ(rc->materials().size(), 2u);
  EXPECT_EQ(rc->materials()[0], r.materials()[0]) << "materials are shared, as assets";
  EXPECT_EQ(rc->materials()[1], nullptr);
  EXPECT_TRUE(copy.getComponent<engine::HighlightEffect>()->isOn());

  ASSERT_EQ(copy.transform().childCount(), 2u);
  auto* leafCopy = copy.transform().find("Leaf");
  ASSERT_NE(leafCopy, nullptr);
  EXPECT_FALSE(leafCopy->sceneObject().activeSelf());
  EXPECT_NE(leafCopy->sceneObject().getComponent<engine::Terrain>(), nullptr);
  auto* camCopy = copy.transform().find("Eye")->sceneObject().getComponent<engine::Camera>();
  ASSERT_NE(camCopy, nullptr);
  EXPECT_FLOAT_EQ(camCopy->fieldOfView(), 40);
  EXPECT_FALSE(camCopy->enabled());

  // The copy is independent of the original.
  eng().destroyImmediate(original);
  EXPECT_NE(copy.transform().find("Leaf"), nullptr);
  EXPECT_EQ(rc->materials()[0]->shaderName, "Standard");
}

// A component that copies itself and records its hooks.
class Copyable : public engine::Component {
 public:
  explicit Copyable(Journal& j) : journal(j) {}
  std::unique_ptr<engine::Component> clone() const override { return std::make_unique<Copyable>(journal); }
  void onAwake() override {
    journal.add(name() + ".awake children=" + std::to_string(transform().childCount()));
  }
  void onEnable() override { journal.add(name() + ".onEnable"); }
  Journal& journal;
};

// Inherits Copyable's clone: copying it would make a Copyable, so it is left out.
class DerivedCopyable : public Copyable {
 public:
  using Copyable::Copyable;
};

TEST_F(Instantiate, HooksRunOnTheWholeCopyParentsFirst) {
  auto& original = eng().createObject("A");
  original.addComponent<Copyable>(journal);
  auto& b = childOf(original, "B");
  b.addComponent<Copyable>(journal);
  b.addComponent<DerivedCopyable>(journal);
  childOf(b, "C").addComponent<Copyable>(journal);
  auto& hidden = childOf(original, "D");
  hidden.addComponent<Copyable>(journal);
  hidden.setActive(false);
  journal.take();

  engine::SceneObject& copy = eng().instantiate(original);
  EXPECT_EQ(copy.transform().parent(), nullptr);
  EXPECT_EQ(journal.take(), (Strings{"A.awake children=2", "B.awake children=1", "D.awake children=0",
                                     "C.awake children=0", "A.onEnable", "B.onEnable", "C.onEnable"}));
  EXPECT_EQ(copy.transform().find("B")->sceneObject().componentCount(), 1u);

  // An inactive original gives an inactive copy: no onEnable.
  original.setActive(false);
  engine::SceneObject& quiet = eng().instantiate(original);
  EXPECT_FALSE(quiet.activeSelf());
  EXPECT_EQ(journal.of("onEnable"), Strings{});
  quiet.setActive(true);
  EXPECT_EQ(journal.of("onEnable"), (Strings{"A.onEnable", "B.onEnable", "C.onEnable"}));
}

}  // namespace
