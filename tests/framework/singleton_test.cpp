// The singleton bases: one instance per type, the shared root object of
// scene-component singletons, re-creation after destruction, survival
// across scene loads and the locked creation of the bus's base.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/singleton/MonoSingletion.h"
#include "framework/singleton/Singletion.h"
#include "framework/singleton/TManager.h"
#include "framework/singleton/TSingleton.h"
#include "support/EngineTest.h"

namespace {

// The type passes itself to its base, which gives each type an instance of its own. This one and
// CountersB have the same fields, so their types alone keep them apart.
struct CountersA : Singletion<CountersA> {
  int value = 0;
};
struct CountersB : Singletion<CountersB> {
  int value = 0;
};

struct PlainMgr : MonoSingletion<PlainMgr> {
  int value = 0;
};
struct OtherMgr : MonoSingletion<OtherMgr> {};
// The name it changes belongs to the object it sits on, which it shares with the other scene
// singletons.
struct RenamingMgr : MonoSingletion<RenamingMgr> {
  void onAwake() override { sceneObject().setName("RenamingMgr"); }
};
struct LateMgr : MonoSingletion<LateMgr> {};

struct ToolMgr : Tools::TManager<ToolMgr> {};

// The constructor is private, so the base needs friendship to make the instance. The counter lets
// the thread test see how often that happened.
class Locked : public Tools::TSingleton<Locked> {
  friend class Tools::TSingleton<Locked>;
  Locked() { ++constructed; }

 public:
  // Atomic, because the constructor runs on whichever thread gets there first.
  static inline std::atomic<int> constructed{0};
};

struct PublicConstructor {
  PublicConstructor() = default;
};
static_assert(!Tools::PrivatelyConstructed<PublicConstructor>,
              "a public parameterless constructor is refused at compile time");
// The counterpart to the check above: without it, a condition that was false for all types would
// go unnoticed.
static_assert(Tools::PrivatelyConstructed<Locked>);

using SingletonTest = EngineTest;

// Looks at root objects alone; one with the same name further down is not counted.
std::vector<engine::SceneObject*> objectsNamed(engine::Engine& eng, const std::string& name) {
  std::vector<engine::SceneObject*> out;
  for (auto* root : eng.rootObjects())
    if (root->name() == name) out.push_back(root);
  return out;
}

TEST_F(SingletonTest, PlainSingletonsAreOnePerType) {
  EXPECT_EQ(&CountersA::Instance(), &CountersA::Instance());
  // The two types are unrelated, so the addresses can be compared only as untyped pointers.
  EXPECT_NE(static_cast<void*>(&CountersA::Instance()), static_cast<void*>(&CountersB::Instance()));
  CountersA::Instance().value = 7;
  EXPECT_EQ(CountersA::Instance().value, 7);
}

TEST_F(SingletonTest, SceneSingletonsShareOneRootUntilItIsRenamed) {
  // The first call creates the root and the second finds it by its name, which is why exactly one
  // such object exists afterwards.
  PlainMgr& plain = PlainMgr::Instance();
  OtherMgr& other = OtherMgr::Instance();
  EXPECT_EQ(&plain.sceneObject(), &other.sceneObject());
  EXPECT_EQ(plain.sceneObject().name(), "MonoSingletionRoot");
  EXPECT_EQ(objectsNamed(eng(), "MonoSingletionRoot").size(), 1u);

  // Its awake renames the shared root; the next singleton then makes a new one.
  RenamingMgr& renaming = RenamingMgr::Instance();
  // The component is attached to the shared root before its awake runs, so it ends up on the same
  // object as plain, and the new name shows through plain too.
  EXPECT_EQ(&renaming.sceneObject(), &plain.sceneObject());
  EXPECT_EQ(plain.sceneObject().name(), "RenamingMgr");
  LateMgr& late = LateMgr::Instance();
  EXPECT_NE(&late.sceneObject(), &plain.sceneObject());
  EXPECT_EQ(late.sceneObject().name(), "MonoSingletionRoot");
  EXPECT_EQ(&PlainMgr::Instance(), &plain) << "each singleton keeps its own root";
}

TEST_F(SingletonTest, SceneSingletonsSurviveSceneLoadsAndAreMadeAgainAfterDestruction) {
  eng().scenes().registerScene("Main", [] { engine::createObject("scenery"); });
  PlainMgr::Instance().value = 5;
  engine::SceneObject& root = PlainMgr::Instance().sceneObject();
  // Taken before the destruction, since the plain reference above must not be used afterwards. The
  // weak one then tells whether the object is gone.
  core::WeakRef<engine::SceneObject> rootRef(&root);

  eng().scenes().loadScene("Main");
  frames(1);
  ASSERT_TRUE(rootRef);
  EXPECT_EQ(PlainMgr::Instance().value, 5);

  // Destroying the root takes its singletons along. The next Instance() call makes a new root and
  // a new component, so references kept from before are no longer valid.
  eng().destroy(root);
  frames(1);
  EXPECT_FALSE(rootRef);
  PlainMgr& fresh = PlainMgr::Instance();
  EXPECT_EQ(fresh.value, 0) << "a new component with fresh fields";
  EXPECT_EQ(fresh.sceneObject().name(), "MonoSingletionRoot");
}

TEST_F(SingletonTest, AnExistingRootObjectIsFoundByName) {
  // Made before the first Instance() call, which adopts it instead of adding a second root of that
  // name.
  engine::SceneObject& prepared = eng().createObject("MonoSingletionRoot");
  EXPECT_EQ(&PlainMgr::Instance().sceneObject(), &prepared);
}

TEST_F(SingletonTest, ManagersGetAnObjectOfTheirOwnNamedAfterTheType) {
  ToolMgr& mgr = ToolMgr::Instance();
  EXPECT_EQ(&ToolMgr::Instance(), &mgr);
  EXPECT_NE(mgr.name().find("ToolMgr"), std::string::npos);
  EXPECT_TRUE(mgr.sceneObject().survivesSceneLoads());

  engine::SceneObject& parent = eng().createObject("holder");
  // Null keeps the manager at the top of the scene, while an object becomes its parent.
  mgr.Initialize(nullptr);
  EXPECT_EQ(mgr.transform().parent(), nullptr);
  mgr.Initialize(&parent);
  EXPECT_EQ(mgr.transform().parent(), &parent.transform());
}

TEST(LockedSingleton, FirstCallsFromManyThreadsMakeOneInstance) {
  engine::Engine eng;
  // The counter is static and keeps its value between tests in one process, so it is set back
  // before the threads start.
  Locked::constructed = 0;
  std::atomic<bool> go{false};
  // Sized before any thread runs. Each thread writes to its own element, which needs no lock, and
  // the elements are read after all threads are joined.
  std::vector<Locked*> seen(8);
  std::vector<std::thread> threads;
  // The threads spin until the flag is set, so their first calls to Instance() fall close together
  // instead of one after another as the threads are created.
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = &Locked::Instance();
    });
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(Locked::constructed.load(), 1);
  for (Locked* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(SingletonReset, EachEngineStartsWithFreshSingletons) {
  {
    // The inner block ends this engine before the next one is made. Both kinds of singleton start
    // afresh, including the plain one, which sits on no scene object.
    engine::Engine eng;
    CountersA::Instance().value = 9;
    PlainMgr::Instance().value = 9;
  }
  engine::Engine eng;
  EXPECT_EQ(CountersA::Instance().value, 0);
  EXPECT_EQ(PlainMgr::Instance().value, 0);
  EXPECT_EQ(PlainMgr::MonoSingletionName, "MonoSingletionRoot");
}

}  // namespace
