// Additive scenes: the loaded-scene list, scene membership of objects, the
// active scene, held-back activation, unloading, and moving objects
// between scenes. Single loads still replace everything.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "support/EngineTest.h"

namespace {

using ObjectRef = core::WeakRef<engine::SceneObject>;

// Drives the engine's scene manager through additive loads, unloads and moves, and checks the list
// of loaded scenes, the active scene and the owner of each object afterwards. Requests only queue
// work: a load or unload that is accepted takes effect while a frame runs, so tests ask first,
// call frames() and then look. Ids identify scenes, with 0 standing for no scene. Objects that may
// be destroyed are watched through weak references, which turn false once their object is gone.
class SceneAdditiveTest : public EngineTest {
 protected:
  // Registration only ties the name to a builder. Nothing is created here, so a test that never
  // loads "main" starts with just the untitled scene.
  void SetUp() override {
    EngineTest::SetUp();
    eng().scenes().registerScene("main", [] { engine::createObject("mainRoot"); });
  }
  engine::SceneManager& scenes() { return eng().scenes(); }

  /// Loads "main" single, then adds `name` built with a root and a child.
  engine::SceneId addScene(const std::string& name) {
    // Only the additive load is requested here. A test that wants "main" beside the new scene
    // loads it first, otherwise the new scene joins the untitled one. The name is captured by copy
    // because the builder runs later, inside a frame.
    auto load = scenes().loadSceneAdditiveAsync(name, [name] {
      auto& root = engine::createObject(name + "Root");
      engine::createObject(name + "Child").transform().setParent(&root.transform());
    });
    // The builder runs during this frame, so the root, the child and a valid scene id exist when
    // the helper returns.
    frames(1);
    // These are EXPECT checks because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    return load->scene();
  }

  // Gives the names in the engine's own order, so comparisons against it check order as well as
  // content. Children are left out: a freshly added "park" yields just "parkRoot".
  std::vector<std::string> rootNames(engine::SceneId scene) {
    std::vector<std::string> names;
    for (auto* o : eng().rootObjects(scene)) names.push_back(o->name());
    return names;
  }
};

TEST_F(SceneAdditiveTest, BeforeAnyLoadObjectsLiveInOneUntitledScene) {
  ASSERT_EQ(scenes().sceneCount(), 1);
  const engine::SceneId first = scenes().sceneAt(0);
  // Zero is kept for "no scene"; lookups that miss and failed loads return it, so a real scene
  // must never have it.
  EXPECT_NE(first, 0);
  EXPECT_EQ(scenes().activeScene(), first);
  EXPECT_EQ(scenes().activeSceneName(), "");
  auto& object = eng().createObject("a");
  EXPECT_EQ(object.scene(), first);
  EXPECT_FALSE(scenes().setActiveScene("")) << "the untitled scene is not asked for by name";
}

TEST_F(SceneAdditiveTest, AnAddedSceneJoinsTheListKeepsTheOthersAndOwnsWhatItsBuilderMade) {
  scenes().loadScene("main");
  frames(1);
  // Read only after the frame, because the single load replaces the untitled scene at the end of
  // it.
  const engine::SceneId main = scenes().activeScene();
  const ObjectRef mainRoot(eng().find("mainRoot"));

  const engine::SceneId park = addScene("park");
  ASSERT_NE(park, 0);
  EXPECT_NE(park, main);
  EXPECT_TRUE(mainRoot) << "nothing is cleared by an additive load";
  ASSERT_EQ(scenes().sceneCount(), 2);
  EXPECT_EQ(scenes().sceneAt(0), main);
  EXPECT_EQ(scenes().sceneAt(1), park);
  // With two scenes loaded, index 2 is one past the end and gives 0 instead of an error.
  EXPECT_EQ(scenes().sceneAt(2), 0);
  EXPECT_EQ(scenes().sceneByName("park"), park);
  EXPECT_EQ(scenes().sceneName(park), "park");
  EXPECT_EQ(scenes().activeScene(), main) << "an additive load leaves the active scene";

  // "main" was still active while the builder ran, so this shows that a builder's objects go to
  // the scene being built, not to the active one.
  EXPECT_EQ(rootNames(park), std::vector<std::string>{"parkRoot"});
  EXPECT_EQ(eng().find("parkChild")->scene(), park) << "a child is in its root's scene";
  EXPECT_EQ(eng().createObject("later").scene(), main) << "new objects go to the active scene";

  ASSERT_TRUE(scenes().setActiveScene(park));
  EXPECT_EQ(scenes().activeSceneName(), "park");
  EXPECT_EQ(eng().createObject("inPark").scene(), park);
  // An id that belongs to no loaded scene is refused with false.
  EXPECT_FALSE(scenes().setActiveScene(engine::SceneId{9999}));
}

TEST_F(SceneAdditiveTest, HeldBackActivationWaitsAtTheMarkAndLaterLoadsWaitBehindIt) {
  // The builders add 1 and 10, so a total of 11 proves that both ran exactly once.
  int built = 0;
  // The final false withholds activation. The second load has no such hold, yet it must queue
  // behind this one.
  auto first = scenes().loadSceneAdditiveAsync("a", [&] { ++built; }, false);
  auto second = scenes().loadSceneAdditiveAsync("b", [&] { built += 10; });
  frames(3);
  EXPECT_FLOAT_EQ(first->progress(), 0.9f);
  EXPECT_FALSE(first->isDone());
  EXPECT_FALSE(second->isDone()) << "loads activate in the order they were asked for";
  EXPECT_EQ(built, 0);
  first->allowSceneActivation(true);
  frames(1);
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(built, 11);
  // The untitled scene from startup still counts, which makes three with "a" and "b".
  EXPECT_EQ(scenes().sceneCount(), 3);
}

TEST_F(SceneAdditiveTest, ABuilderThatThrowsFailsTheLoadAndLeavesNoSceneNorObjects) {
  // An object is created before the throw so that the test can see partial work being removed, not
  // just a scene that was never filled.
  auto load = scenes().loadSceneAdditiveAsync("bad", [] {
    engine::createObject("halfBuilt");
    throw std::runtime_error("broken description");
  });
  // The engine catches the builder's exception, logs it and marks the load failed, so the frame
  // itself finishes normally.
  EXPECT_NO_THROW(frames(1));
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(load->scene(), 0);
  EXPECT_EQ(scenes().sceneByName("bad"), 0);
  EXPECT_EQ(eng().find("halfBuilt"), nullptr);
  EXPECT_TRUE(log.contains("[Engine] building scene 'bad' failed: broken description"));
  // A null builder is refused at the call: the handle has already failed without a frame being
  // run.
  EXPECT_TRUE(scenes().loadSceneAdditiveAsync("none", nullptr)->failed());
}

TEST_F(SceneAdditiveTest, UnloadDestroysTheScenesObjectsButNotSurvivorsAndMakesSceneZeroActive) {
  scenes().loadScene("main");
  frames(1);
  const engine::SceneId main = scenes().activeScene();
  const engine::SceneId park = addScene("park");
  // The scene about to go is made the active one, which forces the unload to pick a new active
  // scene.
  scenes().setActiveScene(park);
  auto& service = eng().createObject("service");   // made while the park is active, kept across loads
  service.setSurvivesSceneLoads(true);
  // Taken before the unload, since raw pointers to the park's objects would dangle after it.
  const ObjectRef serviceRef(&service), parkRoot(eng().find("parkRoot")), parkChild(eng().find("parkChild"));
  const ObjectRef mainRoot(eng().find("mainRoot"));

  auto unload = scenes().unloadSceneAsync(park);
  EXPECT_FALSE(unload->isDone()) << "carried out at the end of the frame";
  EXPECT_TRUE(parkRoot);
  frames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(unload->failed());
  EXPECT_FALSE(parkRoot);
  EXPECT_FALSE(parkChild);
  EXPECT_TRUE(serviceRef);
  EXPECT_TRUE(mainRoot);
  EXPECT_FALSE(scenes().isLoaded(park));
  EXPECT_EQ(scenes().activeScene(), main);
  // The surviving service keeps no scene alive: with the park gone, only "main" is counted.
  EXPECT_EQ(scenes().sceneCount(), 1);
}

TEST_F(SceneAdditiveTest, UnloadsThatCannotHappenFailAtOnce) {
  struct Case {
    const char* what;
    engine::SceneId scene;
    const char* line;
  };
  // At this point the untitled scene is the only one loaded, so it serves as the last scene that
  // must stay.
  const engine::SceneId only = scenes().sceneAt(0);
  for (const Case& c : {Case{"not loaded", engine::SceneId{4242}, "[Engine] unloading a scene that is not loaded"},
                        Case{"the last one", only, "[Engine] the last loaded scene cannot be unloaded"}}) {
    auto unload = scenes().unloadSceneAsync(c.scene);
    EXPECT_TRUE(unload->isDone()) << c.what;
    EXPECT_TRUE(unload->failed()) << c.what;
    EXPECT_TRUE(log.contains(c.line)) << c.what;
  }
  EXPECT_EQ(scenes().sceneCount(), 1);
}

TEST_F(SceneAdditiveTest, ASingleLoadReplacesEveryLoadedScene) {
  // "main" has not been loaded here, so the list holds the untitled scene and the park; the single
  // load must remove both.
  const engine::SceneId park = addScene("park");
  const ObjectRef parkRoot(eng().find("parkRoot"));
  scenes().loadScene("main");
  frames(1);
  EXPECT_FALSE(parkRoot);
  EXPECT_FALSE(scenes().isLoaded(park));
  ASSERT_EQ(scenes().sceneCount(), 1);
  EXPECT_EQ(scenes().activeSceneName(), "main");
}

TEST_F(SceneAdditiveTest, MovingObjectsBetweenScenes) {
  scenes().loadScene("main");
  frames(1);
  const engine::SceneId main = scenes().activeScene();
  const engine::SceneId park = addScene("park");
  // With the park active, the objects created below start there, so moving them to "main" is a
  // real change.
  scenes().setActiveScene(park);

  // A child taken to the top level stays in its former root's scene.
  auto& child = *eng().find("parkChild");
  child.transform().setParent(nullptr);
  EXPECT_EQ(child.scene(), park);
  // The detached child is listed after the existing root.
  EXPECT_EQ(rootNames(park), (std::vector<std::string>{"parkRoot", "parkChild"}));

  // Moving a root takes its subtree along and ends its survival.
  auto& kept = eng().createObject("kept");
  auto& keptChild = eng().createObject("keptChild");
  keptChild.transform().setParent(&kept.transform());
  kept.setSurvivesSceneLoads(true);
  // "kept" was created in the park but is marked as a survivor, so the list still holds only
  // parkRoot and parkChild.
  EXPECT_TRUE(rootNames(park).size() == 2u) << "survivors are in no scene's list";
  ASSERT_TRUE(eng().moveObjectToScene(kept, main));
  EXPECT_FALSE(kept.survivesSceneLoads());
  EXPECT_EQ(keptChild.scene(), main);

  // Refused: a child, and a scene that is not loaded.
  EXPECT_FALSE(eng().moveObjectToScene(keptChild, park));
  EXPECT_FALSE(eng().moveObjectToScene(kept, engine::SceneId{777}));
  EXPECT_EQ(kept.scene(), main);
  // The park's id is assigned at run time, so the expected line is formatted with it. A count of 1
  // also shows that the refusal is logged once.
  EXPECT_EQ(log.count(core::format("[Engine] 'keptChild' cannot move to scene {0}: only a live root object can move to a "
                                   "loaded scene",
                                   park)),
            1u);
  EXPECT_EQ(log.count("[Engine] 'kept' cannot move to scene 777: only a live root object can move to a loaded scene"), 1u);

  const ObjectRef keptRef(&kept);
  scenes().unloadSceneAsync(park);
  frames(1);
  EXPECT_TRUE(keptRef) << "moved out before the unload, so it stays";
}

}  // namespace
