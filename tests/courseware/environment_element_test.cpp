// Environment elements from packages on the loopback content store: the
// additive scene (its layers by tag, screens, "Root" holder, showing,
// hiding and unloading, and a scene that is already loaded), the sky, the
// weather on the main camera and the fireworks, and what each does when
// its package or its content is missing.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "content/TemplateInstance.h"
#include "courseware/elements/EnvironmentElements.h"
#include "courseware/elements/SceneElement.h"
#include "platform/core/Format.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/RenderSettings.h"
#include "server/services/MD5Util.h"
#include "support/PackageBuilder.h"
#include "world/Video.h"
#include "world/weather/WeatherBase.h"

namespace {

using json = nlohmann::json;
using ObjectRef = core::WeakRef<engine::SceneObject>;

// A park: a floor with a stage on it and a screen among its children, an
// untagged tree, and an inactive screen that must stay without a video.
const char* kParkScene = R"({"roots": [
  {"name": "ground", "tag": "Floor",
   "children": [{"name": "stage", "tag": "Place",
                 "children": [{"name": "tv", "tag": "Screen"}, {"name": "bench"}]}]},
  {"name": "tree"},
  {"name": "oldTv", "tag": "Screen", "active": false}
]})";

// Counts the calls the weather element makes of its effect.
class CountingWeather : public WeatherBase {
 public:
  // Counts first and then runs the base behaviour, so the test sees the real effect on the parent
  // and the particles as well as the number of calls.
  void Enable(engine::Transform& parentTransform) override {
    ++enables;
    WeatherBase::Enable(parentTransform);
  }
  void Disable() override {
    ++disables;
    WeatherBase::Disable();
  }
  // A copy starts with both counters at zero, so the counts read by a test belong to the built
  // instance alone and not to the template it came from.
  std::unique_ptr<engine::Component> clone() const override { return std::make_unique<CountingWeather>(); }
  int enables = 0;
  int disables = 0;
};

/// What one Load reported: the state at each completion.
struct LoadRecord {
  // A list rather than one value, so that a completion reported twice shows up as a second entry.
  std::vector<ElementState> completions;
};

class EnvironmentElementTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    // Makes the component name known to the template builder; kRainTemplate below uses it as a
    // component type. It has to be registered before a package naming it is built.
    TemplateInstance::RegisterComponent(
        "CountingWeather", {nullptr, [](engine::SceneObject& o, const json&) { o.addComponent<CountingWeather>(); }});
  }

  /// Serves `bytes` under `url` as the store keeps scrambled packages: junk first, at the hashed path.
  void serveScrambled(const std::string& url, const std::string& bytes, int status = 200) {
    // The prefix depends on the url, so the same url must be used for the junk and for the hashed
    // path. With status 404 and no bytes the same helper stands for a missing package.
    auto junk = engine::ContentPackage::bundleJunk(url);
    std::string body(junk.begin(), junk.end());
    body += bytes;
    serve(storePath(url), body, status);
  }
  static std::string storePath(const std::string& url) {
    std::string path = "android2018/encrypt/";
    path += MD5Util::MD5Encrypt(url);
    return path;
  }
  /// Empties the local cache, so that the next load must reach the store.
  void forgetCache() {
    // Removes what is inside the data folder and keeps the folder itself. Tests that serve new
    // content under a url already loaded, or count downloads, need this, because a cached copy
    // would answer without a request.
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
  }

  std::shared_ptr<LoadRecord> start(CoursewareElement& element) {
    // Shared with the completion callback, which holds its own reference. The record therefore
    // stays valid when a caller ignores the returned pointer or when the element ends before its
    // load does.
    auto record = std::make_shared<LoadRecord>();
    element.Load(0, [record](CoursewareElement& e) { record->completions.push_back(e.GetState()); }, nullptr);
    return record;
  }
  /// Loads and steps frames until the completion, and two more in which nothing else may arrive.
  std::shared_ptr<LoadRecord> load(CoursewareElement& element) {
    auto record = start(element);
    const LoadRecord* seen = record.get();
    // A completion that does not arrive is recorded as a failure here, but the helper still
    // returns, with an empty list.
    EXPECT_TRUE(eng().runUntil([seen] { return !seen->completions.empty(); }));
    frames(2);
    return record;
  }

  static json item(const std::string& id, const std::string& url, json extra = json::object()) {
    // The id and url are written last, so they win over the same keys in the extra values. Extra
    // is taken by value and changed freely.
    extra["id"] = id;
    extra["url"] = url;
    return extra;
  }

  engine::SceneObject& mainCamera() {
    auto& camera = eng().createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    // Placed away from the origin so that a child at local position zero can be told from one left
    // at the world origin.
    camera.transform().setPosition({0, 5, -10});
    return camera;
  }

  engine::SceneManager& scenes() { return eng().scenes(); }
};

// --- scene --------------------------------------------------------------------------------------------------------

TEST_F(EnvironmentElementTest, ASceneLoadsActiveWithLayersByTagScreensAndItsRootsUnderRoot) {
  serveScrambled("scene/park.ab", PackageBuilder().add("park", "scene", "park.scene.json", kParkScene).build());
  // Taken before the load, to show afterwards that the earlier scene still sits at index 0.
  const engine::SceneId first = scenes().activeScene();
  SceneElement element(item("park", "scene/park.ab"));
  auto record = start(element);
  EXPECT_EQ(element.GetState(), ElementState::Loading);
  ASSERT_TRUE(eng().runUntil([&] { return !record->completions.empty(); }));
  frames(2);

  ASSERT_EQ(record->completions, std::vector<ElementState>{ElementState::Loaded});
  const engine::SceneId park = scenes().sceneByName("park");
  // A scene id of 0 means that there is no such scene.
  ASSERT_NE(park, 0);
  EXPECT_EQ(element.SceneHandle, park);
  EXPECT_TRUE(element.OwnsScene());
  EXPECT_EQ(scenes().activeScene(), park);
  EXPECT_EQ(scenes().sceneAt(0), first) << "added, nothing replaced";
  ASSERT_NE(element.Package, nullptr);
  EXPECT_TRUE(element.Package->isAlive());

  engine::SceneObject* root = element.RootHolder.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Root");
  EXPECT_EQ(root->scene(), park);
  // The holder is made after the scene's own roots and takes all of them as children, in their
  // original order. Showing and hiding this single object then covers the whole scene.
  ASSERT_EQ(eng().rootObjects(park), std::vector<engine::SceneObject*>{root}) << "every root went under Root";
  std::vector<std::string> children;
  for (engine::Transform* child : root->transform().children()) children.push_back(child->sceneObject().name());
  EXPECT_EQ(children, (std::vector<std::string>{"ground", "tree", "oldTv"}));

  auto at = [&](const char* path) { return &root->transform().find(path)->sceneObject(); };
  EXPECT_EQ(at("ground")->layer(), engine::Layers::nameToLayer("Floor"));
  EXPECT_EQ(at("ground/stage")->layer(), engine::Layers::nameToLayer("Place"));
  EXPECT_EQ(at("ground/stage/tv")->layer(), engine::Layers::nameToLayer("Screen"));
  // The bench stands under the stage, which is on the Place layer, yet it stays on layer 0: layers
  // come from each object's own tag and are not inherited from the parent.
  EXPECT_EQ(at("ground/stage/bench")->layer(), 0);
  EXPECT_EQ(at("tree")->layer(), 0);
  EXPECT_NE(at("ground/stage/tv")->getComponent<Video>(), nullptr);
  EXPECT_EQ(at("oldTv")->getComponent<Video>(), nullptr) << "only active screens get a video";

  // FindChild takes a bare name and searches the whole depth; "tv" lies three levels below Root.
  // An unknown name gives null.
  EXPECT_EQ(element.FindChild("tv"), &at("ground/stage/tv")->transform());
  EXPECT_EQ(element.FindChild("nothing"), nullptr);
}

TEST_F(EnvironmentElementTest, ShowingASceneMakesItActiveAgainHidingLeavesTheActiveScene) {
  serveScrambled("scene/park.ab", PackageBuilder().add("park", "scene", "park.scene.json", kParkScene).build());
  SceneElement element(item("park", "scene/park.ab"));
  load(element);
  ASSERT_EQ(element.GetState(), ElementState::Loaded);
  const engine::SceneId first = scenes().sceneAt(0);
  engine::SceneObject* root = element.RootHolder.get();
  ASSERT_NE(root, nullptr);

  // The active scene is changed from outside while the element stays shown. This separates the two
  // cases: a repeated show changes nothing, whereas the change from hidden to shown makes the
  // element's scene active again.
  scenes().setActiveScene(first);
  element.SetActive(true);
  EXPECT_EQ(scenes().activeScene(), first) << "already shown: no change, so nothing is done";
  element.SetActive(false);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(scenes().activeScene(), first);
  element.SetActive(true);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(scenes().activeScene(), element.SceneHandle);
}

TEST_F(EnvironmentElementTest, UnloadingTheActiveSceneMakesSceneZeroActiveFirstThenRemovesItAndItsPackage) {
  serveScrambled("scene/park.ab", PackageBuilder().add("park", "scene", "park.scene.json", kParkScene).build());
  SceneElement element(item("park", "scene/park.ab"));
  load(element);
  const engine::SceneId park = element.SceneHandle;
  ASSERT_EQ(scenes().activeScene(), park);
  // Weak references, so that they can be tested after the objects are gone; they turn false once
  // their object is destroyed.
  const ObjectRef root(element.RootHolder.get()), tv(&element.FindChild("tv")->sceneObject());
  // The test holds its own share of the package, because the element drops its pointer on
  // unloading. Only so can isAlive be asked afterwards and show that the package was really
  // unloaded rather than merely forgotten.
  std::shared_ptr<engine::ContentPackage> package = element.Package;

  int callbacks = 0;
  element.Unload(true, [&](CoursewareElement& e) {
    EXPECT_EQ(e.GetState(), ElementState::NotLoaded);
    ++callbacks;
  });
  // From here to the wait, the checks see the state directly after Unload returns: scene 0 is
  // already active and the element has let go of its Root, but the scene removal still needs
  // frames and so does the callback.
  EXPECT_EQ(element.GetState(), ElementState::Unloading);
  EXPECT_EQ(scenes().activeScene(), scenes().sceneAt(0)) << "before anything else is made";
  EXPECT_EQ(element.RootHolder.get(), nullptr);
  EXPECT_EQ(element.FindChild("tv"), nullptr);
  EXPECT_EQ(callbacks, 0);
  element.SetActive(true);   // nothing left to show

  ASSERT_TRUE(eng().runUntil([&] { return callbacks > 0; }));
  frames(2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(scenes().isLoaded(park));
  EXPECT_FALSE(root);
  EXPECT_FALSE(tv);
  EXPECT_FALSE(package->isAlive());
  EXPECT_EQ(element.Package, nullptr);
  EXPECT_EQ(element.SceneHandle, 0);
}

TEST_F(EnvironmentElementTest, ASyncUnloadOfASceneStillEndsNotLoadedWithoutACallback) {
  serveScrambled("scene/park.ab", PackageBuilder().add("park", "scene", "park.scene.json", kParkScene).build());
  SceneElement element(item("park", "scene/park.ab"));
  load(element);
  const engine::SceneId park = element.SceneHandle;
  int callbacks = 0;
  // With false as the first argument the callback is not called at all, even after the scene has
  // gone. The scene removal still takes frames, so the end state is read after stepping.
  element.Unload(false, [&](CoursewareElement&) { ++callbacks; });
  frames(3);
  EXPECT_FALSE(scenes().isLoaded(park));
  EXPECT_EQ(element.GetState(), ElementState::NotLoaded);
  EXPECT_EQ(callbacks, 0);
}

TEST_F(EnvironmentElementTest, ASceneUnloadedWhileItsSceneIsOnItsWayTakesTheLateSceneAndItsPackageBack) {
  serveScrambled("scene/park.ab", PackageBuilder().add("park", "scene", "park.scene.json", kParkScene).build());
  const int before = scenes().sceneCount();
  auto element = std::make_unique<SceneElement>(item("park", "scene/park.ab"));
  auto record = start(*element);
  // Stops at the moment when the package has arrived and the load has not yet completed. That is
  // the gap in which an unload has to deal with a scene that is still to come.
  ASSERT_TRUE(eng().runUntil([&] { return element->Package != nullptr; }));
  std::shared_ptr<engine::ContentPackage> package = element->Package;
  int callbacks = 0;
  element->Unload(true, [&](CoursewareElement&) { ++callbacks; });
  // The callback arrives inside Unload, unlike for a loaded scene: the element does not wait for
  // the late scene, which is removed behind its back.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(element->GetState(), ElementState::NotLoaded);

  // And an element that goes while its scene loads.
  auto gone = std::make_unique<SceneElement>(item("park", "scene/park.ab"));
  start(*gone);
  // The element is destroyed with its load still running. Its pending work must not touch it any
  // more, and the frames below give that work time to arrive.
  gone.reset();

  frames(8);
  EXPECT_TRUE(record->completions.empty()) << "the old load never completes";
  // Both late loads have to be undone: the scene count is back to where it started, and neither
  // the scene by name nor its ground object can be found.
  EXPECT_EQ(scenes().sceneCount(), before);
  EXPECT_EQ(scenes().sceneByName("park"), 0);
  EXPECT_EQ(eng().find("ground"), nullptr);
  EXPECT_FALSE(package->isAlive());
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
}

TEST_F(EnvironmentElementTest, ASceneAlreadyLoadedIsUsedAtOnceWithoutADownloadAndIsNeverUnloadedByTheElement) {
  // Loaded by the app: a hall with a screen, no "Root".
  auto preload = scenes().loadSceneAdditiveAsync("hall", [] {
    auto& hall = engine::createObject("hall");
    engine::createObject("stage").transform().setParent(&hall.transform());
    engine::createObject("lamp");
  });
  frames(1);
  ASSERT_TRUE(preload->isDone());
  const engine::SceneId hall = preload->scene();
  const engine::SceneId first = scenes().activeScene();

  SceneElement element(item("hall", "scene/hall.ab"));
  auto record = start(element);
  // Checked before any frame is stepped: a scene that is already there completes the load inside
  // the call. Code that calls Load must therefore be ready for its callback to run before Load
  // returns.
  ASSERT_EQ(record->completions, std::vector<ElementState>{ElementState::Loaded}) << "within Load";
  frames(3);
  EXPECT_EQ(server.requests().size(), 0u) << "nothing is downloaded";
  EXPECT_EQ(element.SceneHandle, hall);
  // Not owning the scene is what later keeps Unload from removing it. No package is held either,
  // as none was fetched.
  EXPECT_FALSE(element.OwnsScene());
  EXPECT_EQ(element.Package, nullptr);
  EXPECT_EQ(scenes().activeScene(), first) << "the load leaves the active scene";

  // A Root of the scene's own holds its roots, so show, hide and FindChild reach them.
  engine::SceneObject* root = element.RootHolder.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Root");
  EXPECT_EQ(root->scene(), hall);
  // The hall had two roots and no Root, so a holder was added and both were moved under it. The
  // scene then looks the same to the element as one it loaded itself.
  EXPECT_EQ(eng().rootObjects(hall), std::vector<engine::SceneObject*>{root});
  ASSERT_NE(element.FindChild("stage"), nullptr);
  EXPECT_NE(element.FindChild("lamp"), nullptr);
  element.SetActive(false);
  EXPECT_FALSE(root->activeSelf());
  element.SetActive(true);
  EXPECT_TRUE(root->activeSelf());
  // Loading left the active scene alone, but showing after hiding makes the hall active, just as
  // for a scene the element owns.
  EXPECT_EQ(scenes().activeScene(), hall);

  // A second element of the same scene finds that Root rather than making another.
  SceneElement again(item("hall", "scene/hall.ab"));
  start(again);
  // Both elements share one Root. If the second made its own, hiding one element would hide only
  // part of the scene, and the first Root would become a child of the second.
  EXPECT_EQ(again.RootHolder.get(), root);

  int callbacks = 0;
  element.Unload(true, [&](CoursewareElement& e) {
    EXPECT_EQ(e.GetState(), ElementState::NotLoaded);
    ++callbacks;
  });
  EXPECT_EQ(callbacks, 1) << "nothing to wait for";
  EXPECT_EQ(scenes().activeScene(), scenes().sceneAt(0));
  frames(3);
  // Unloading the first element resets that element and makes scene 0 active, but leaves the scene
  // and the shared Root standing, so lookups through the second element still work.
  EXPECT_TRUE(scenes().isLoaded(hall)) << "not this element's scene to unload";
  EXPECT_NE(again.FindChild("stage"), nullptr) << "still in use by the second element";

  // The last element using the Root made here gives the scene its own roots back.
  const std::vector<engine::SceneObject*> ownRoots = {eng().find("hall"), eng().find("lamp")};
  again.Unload(true, nullptr);
  frames(1);
  EXPECT_EQ(eng().rootObjects(hall), ownRoots);
}

TEST_F(EnvironmentElementTest, ASceneLoadThatCannotCompleteFailsAndLeavesNothingToShow) {
  struct Case {
    const char* what;
    std::string package;   // empty: the store has no such file
    const char* line;      // logged, when not empty
  };
  const std::string withOtherScene = PackageBuilder().add("garden", "scene", "garden.scene.json", kParkScene).build();
  // The name fits but the entry is data, not a scene. Finding an entry called park is not enough;
  // its kind is checked too.
  const std::string withDataOnly = PackageBuilder().add("park", "data", "park.json", "{}").build();
  // The entry is found and is a scene, but one root has a number as its name, so the failure comes
  // later, while the scene is being built.
  const std::string malformed =
      PackageBuilder().add("park", "scene", "park.scene.json", R"({"roots": [{"name": 3}]})").build();
  for (const Case& c : {Case{"no package", "", ""},
                        Case{"no scene of that name", withOtherScene, "scene/park.ab holds no scene named park"},
                        Case{"the name is no scene", withDataOnly, "scene/park.ab holds no scene named park"},
                        Case{"a malformed description", malformed,
                             "[Engine] building scene 'park' failed: the scene description park cannot be built"}}) {
    SCOPED_TRACE(c.what);
    // The cases share one url. Without this, a package cached by one case would be used by the
    // next.
    forgetCache();
    if (c.package.empty())
      serveScrambled("scene/park.ab", "", 404);
    else
      serveScrambled("scene/park.ab", c.package);
    log.clear();
    const int before = scenes().sceneCount();
    SceneElement element(item("park", "scene/park.ab"));
    auto record = load(element);
    EXPECT_EQ(record->completions, std::vector<ElementState>{ElementState::LoadFailed});
    if (*c.line) {
      EXPECT_TRUE(log.contains(c.line));
    }
    // A scene whose building fails halfway must not stay behind empty, so the count equals the one
    // taken before the load.
    EXPECT_EQ(scenes().sceneCount(), before);
    EXPECT_EQ(element.Package, nullptr);
    // Show, hide and lookup on a failed element have to be harmless, since there is no Root to
    // work on.
    element.SetActive(true);
    element.SetActive(false);
    EXPECT_EQ(element.FindChild("tv"), nullptr);
    int callbacks = 0;
    // Unloading is also the way out of LoadFailed: the callback comes at once, as there is nothing
    // to remove, and the element is ready for another load.
    element.Unload(true, [&](CoursewareElement&) { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(element.GetState(), ElementState::NotLoaded);
  }
}

// --- sky ----------------------------------------------------------------------------------------------------------

std::string skyPackage() {
  // The data entry comes first, so the loader has to look for the first entry that is a material
  // and not simply take the first entry. Of the two materials, dusk alone has a color, which tells
  // the test which one was picked.
  return PackageBuilder()
      .add("readme", "data", "readme.json", "{}")
      .add("dusk", "material", "dusk.material.json", R"({"shader": "Skybox/Procedural", "color": [1, 0.5, 0.2, 1]})")
      .add("night", "material", "night.material.json", R"({"shader": "Skybox/Procedural"})")
      .build();
}

TEST_F(EnvironmentElementTest, TheSkyIsAppliedWhenShownKeptWhenHiddenAndLoadedAgainWhenShownAfterAnUnload) {
  serveScrambled("sky/dusk.ab", skyPackage());
  SkyboxElement sky("sky", "sky/dusk.ab");
  ASSERT_EQ(load(sky)->completions, std::vector<ElementState>{ElementState::Loaded});
  ASSERT_NE(sky.SkyMaterial, nullptr);
  EXPECT_EQ(sky.SkyMaterial->color, glm::vec4(1, 0.5f, 0.2f, 1)) << "the first material";
  // Loading and applying are separate steps: the material is ready, but the render settings change
  // only with SetActive(true).
  EXPECT_EQ(engine::RenderSettings::skybox(), nullptr) << "loading does not change the sky";
  EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Skybox);

  sky.SetActive(true);
  EXPECT_EQ(engine::RenderSettings::skybox(), sky.SkyMaterial);
  EXPECT_EQ(engine::RenderSettings::ambientLight(), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(engine::RenderSettings::ambientMode(), engine::AmbientMode::Flat);
  sky.SetActive(false);
  EXPECT_EQ(engine::RenderSettings::skybox(), sky.SkyMaterial) << "hiding keeps the sky";

  std::shared_ptr<engine::ContentPackage> first = sky.Package;
  sky.Unload(false, nullptr);
  // A sky is released within the Unload call, so this is checked without stepping a frame. The
  // render settings must not go on pointing at a material whose package is gone.
  EXPECT_EQ(engine::RenderSettings::skybox(), nullptr);
  EXPECT_FALSE(first->isAlive());
  EXPECT_EQ(sky.SkyMaterial, nullptr);
  EXPECT_EQ(sky.GetState(), ElementState::NotLoaded);

  forgetCache();
  sky.SetActive(true);
  sky.SetActive(true);   // while the package is on its way: one request
  ASSERT_TRUE(eng().runUntil([&] { return sky.GetState() == ElementState::Loaded; }));
  frames(2);
  // One request from the first load and one from the reload. The second SetActive(true) came while
  // the package was under way and must join that request; starting its own would make three.
  EXPECT_EQ(fetches(storePath("sky/dusk.ab")), 2u) << "downloaded again, once";
  ASSERT_NE(sky.Package, nullptr);
  EXPECT_NE(sky.Package, first);
  EXPECT_TRUE(sky.Package->isAlive());
  ASSERT_NE(sky.SkyMaterial, nullptr);
  EXPECT_EQ(engine::RenderSettings::skybox(), sky.SkyMaterial) << "restored on arrival";
}

TEST_F(EnvironmentElementTest, ASkyThatCannotBeLoadedAgainLeavesTheSceneWithoutASkyAndTriesOnTheNextShow) {
  serveScrambled("sky/dusk.ab", skyPackage());
  SkyboxElement sky("sky", "sky/dusk.ab");
  load(sky);
  sky.Unload(false, nullptr);
  forgetCache();
  // The first load succeeded, so the url is known to have worked; only now does the store lose the
  // file. The element then returns to NotLoaded and not to LoadFailed, which leaves a later show
  // free to try again.
  serveScrambled("sky/dusk.ab", "", 404);
  sky.SetActive(true);
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("sky/dusk.ab: the sky could not be loaded again"); }));
  EXPECT_EQ(engine::RenderSettings::skybox(), nullptr);
  EXPECT_EQ(sky.GetState(), ElementState::NotLoaded);

  // The package is back in the store. The next show alone must start a new download, without a
  // call of Load.
  serveScrambled("sky/dusk.ab", skyPackage());
  sky.SetActive(true);
  ASSERT_TRUE(eng().runUntil([&] { return engine::RenderSettings::skybox() != nullptr; }));
  EXPECT_EQ(sky.GetState(), ElementState::Loaded);
}

TEST_F(EnvironmentElementTest, ASkyShownWhileItLoadsStillCompletesItsLoad) {
  serveScrambled("sky/dusk.ab", skyPackage());
  SkyboxElement sky("sky", "sky/dusk.ab");
  auto record = start(sky);
  // Showing during Loading must neither start a second download nor take over the running one: the
  // completion passed to Load still comes exactly once, and the store sees one request.
  sky.SetActive(true);
  ASSERT_TRUE(eng().runUntil([&] { return !record->completions.empty(); }));
  frames(2);
  EXPECT_EQ(record->completions, std::vector<ElementState>{ElementState::Loaded});
  EXPECT_EQ(fetches(storePath("sky/dusk.ab")), 1u);
}

// --- weather ------------------------------------------------------------------------------------------------------

const char* kRainTemplate = R"({"name": "rain", "components": [{"type": "CountingWeather"}], "particles": {},
  "children": [{"name": "drops", "particles": {}}]})";

TEST_F(EnvironmentElementTest, TheWeatherWaitsHiddenAndIsEnabledOnTheMainCameraOnlyWhenItsShownStateChanges) {
  serveScrambled("weather/rain.ab",
                 PackageBuilder().add("readme", "data", "r.json", "{}").add("rain", "template", "rain.template.json", kRainTemplate).build());
  engine::SceneObject& camera = mainCamera();
  WeatherElement weather(item("w1", "weather/rain.ab"));
  ASSERT_EQ(load(weather)->completions, std::vector<ElementState>{ElementState::Loaded});
  engine::SceneObject* rain = weather.Instance.get();
  ASSERT_NE(rain, nullptr);
  // The cast reaches the counters of the test's own effect. It works only if the template's
  // component was built through the registration in SetUp.
  auto* effect = dynamic_cast<CountingWeather*>(weather.Effect.get());
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(rain->activeSelf()) << "hidden at load";

  weather.SetActive(false);
  EXPECT_EQ(effect->disables, 0) << "already hidden";
  weather.SetActive(true);
  weather.SetActive(true);
  // Two shows in a row give one Enable, and two hides below give one Disable: the effect is called
  // when the state changes, not per call.
  EXPECT_EQ(effect->enables, 1);
  EXPECT_TRUE(rain->activeInHierarchy());
  // The object becomes a child of the camera at local zero. It thus sits at the camera's position
  // of (0, 5, -10) and moves along with it.
  EXPECT_EQ(rain->transform().parent(), &camera.transform());
  EXPECT_EQ(rain->transform().localPosition(), glm::vec3(0));
  EXPECT_TRUE(rain->getComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_TRUE(rain->transform().find("drops")->sceneObject().getComponent<engine::ParticleSystem>()->isPlaying());

  weather.SetActive(false);
  weather.SetActive(false);
  EXPECT_EQ(effect->disables, 1);
  EXPECT_FALSE(rain->activeSelf());
  // Hiding also takes the object off the camera again, so the camera keeps no hidden children.
  EXPECT_EQ(rain->transform().parent(), nullptr);
  EXPECT_FALSE(rain->getComponent<engine::ParticleSystem>()->isPlaying()) << "stopped by the hiding";

  std::shared_ptr<engine::ContentPackage> package = weather.Package;
  const ObjectRef rainRef(rain);
  weather.Unload(false, nullptr);
  // The instance is checked after a frame, by which time its destruction has taken effect.
  frames(1);
  EXPECT_FALSE(rainRef);
  EXPECT_FALSE(package->isAlive());
  EXPECT_EQ(weather.GetState(), ElementState::NotLoaded);
  weather.SetActive(true);   // nothing to show
}

TEST_F(EnvironmentElementTest, AWeatherWithoutWeatherBaseOnlyShowsAndHidesAndAFailedOneDoesNothing) {
  serveScrambled("weather/plain.ab",
                 PackageBuilder().add("fog", "template", "fog.template.json", R"({"name": "fog"})").build());
  engine::SceneObject& camera = mainCamera();
  WeatherElement plain(item("w2", "weather/plain.ab"));
  ASSERT_EQ(load(plain)->completions, std::vector<ElementState>{ElementState::Loaded});
  // A missing WeatherBase is reported but is no failure: the load completes as Loaded, and the
  // object is switched on and off where it stands, without being attached to the camera.
  EXPECT_TRUE(log.contains("weather/plain.ab: the weather has no WeatherBase; it is only shown and hidden"));
  EXPECT_EQ(plain.Effect.get(), nullptr);
  plain.SetActive(true);
  EXPECT_TRUE(plain.Instance->activeSelf());
  EXPECT_EQ(plain.Instance->transform().parent(), nullptr) << "not carried by the camera";
  EXPECT_TRUE(camera.transform().children().empty());
  plain.SetActive(false);
  EXPECT_FALSE(plain.Instance->activeSelf());

  // A package without any template, on the other hand, fails the load. There is then no instance,
  // and showing or hiding must do nothing.
  serveScrambled("weather/empty.ab", PackageBuilder().add("readme", "data", "r.json", "{}").build());
  WeatherElement empty(item("w3", "weather/empty.ab"));
  ASSERT_EQ(load(empty)->completions, std::vector<ElementState>{ElementState::LoadFailed});
  EXPECT_TRUE(log.contains("weather/empty.ab holds no object template that can be built"));
  empty.SetActive(true);
  empty.SetActive(false);
  EXPECT_EQ(empty.Instance.get(), nullptr);
}

// --- fireworks ----------------------------------------------------------------------------------------------------

TEST_F(EnvironmentElementTest, FireworksAreBuiltShownAtTheDocumentPoseInSceneZeroAndRebuiltWhenShownAfterAnUnload) {
  serveScrambled("sfx/burst.ab",
                 PackageBuilder()
                     .add("burst", "template", "burst.template.json", R"({"name": "burst", "particles": {"playOnAwake": true}})")
                     .build());
  // A courseware scene is active: the fireworks still go to scene 0.
  auto added = scenes().loadSceneAdditiveAsync("park", [] {});
  // The added scene needs a frame to finish loading before it can be made active.
  frames(1);
  scenes().setActiveScene(added->scene());

  // The rotation text gives x, y, z, w. Here y and w are both 0.7071068, the sine and cosine of 45
  // degrees, which is half the angle: a turn of 90 degrees about the y axis, as compared below.
  FireworksElement fireworks(item("f1", "sfx/burst.ab", {{"position", "1,2,3"}, {"rotation", "0,0.7071068,0,0.7071068"}}));
  ASSERT_EQ(load(fireworks)->completions, std::vector<ElementState>{ElementState::Loaded});
  engine::SceneObject* burst = fireworks.Instance.get();
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->activeSelf()) << "not hidden at load";
  EXPECT_TRUE(burst->getComponent<engine::ParticleSystem>()->isPlaying()) << "its particles start as it is built";
  EXPECT_EQ(burst->scene(), scenes().sceneAt(0));
  EXPECT_EQ(burst->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_LT(engine::angleBetween(burst->transform().rotation(), engine::quatFromEuler({0, 90, 0})), 0.01f);

  fireworks.SetActive(false);
  EXPECT_FALSE(burst->activeSelf());
  fireworks.SetActive(true);
  EXPECT_TRUE(burst->activeSelf());
  EXPECT_TRUE(burst->getComponent<engine::ParticleSystem>()->isPlaying());

  std::shared_ptr<engine::ContentPackage> first = fireworks.Package;
  const ObjectRef burstRef(burst);
  fireworks.Unload(false, nullptr);
  frames(1);
  EXPECT_FALSE(burstRef);
  EXPECT_FALSE(first->isAlive());
  EXPECT_EQ(fireworks.GetState(), ElementState::NotLoaded);
  // Hiding an unloaded element must not start a download; the count of two further down would
  // otherwise be three.
  fireworks.SetActive(false);   // nothing to hide, nothing loaded

  forgetCache();
  fireworks.SetActive(true);
  ASSERT_TRUE(eng().runUntil([&] { return fireworks.GetState() == ElementState::Loaded; }));
  frames(2);
  // One request for the first load and one for the show after the unload.
  EXPECT_EQ(fetches(storePath("sfx/burst.ab")), 2u) << "downloaded again";
  ASSERT_NE(fireworks.Instance.get(), nullptr);
  EXPECT_NE(fireworks.Package, first);
  // The pose comes from the document item and is applied again to the rebuilt instance, which goes
  // to scene 0 although another scene is active.
  EXPECT_EQ(fireworks.Instance->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(fireworks.Instance->scene(), scenes().sceneAt(0));
}

TEST_F(EnvironmentElementTest, FireworksThatCannotBeLoadedAgainStayUnbuilt) {
  serveScrambled("sfx/burst.ab",
                 PackageBuilder().add("burst", "template", "burst.template.json", R"({"name": "burst"})").build());
  FireworksElement fireworks(item("f1", "sfx/burst.ab", {{"position", "0,0,0"}, {"rotation", "0,0,0,1"}}));
  load(fireworks);
  fireworks.Unload(false, nullptr);
  forgetCache();
  serveScrambled("sfx/burst.ab", "", 404);
  fireworks.SetActive(true);
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("sfx/burst.ab: the fireworks could not be loaded again"); }));
  EXPECT_EQ(fireworks.Instance.get(), nullptr);
  // As with the sky, a reload that fails puts the element back to NotLoaded, whereas a failed
  // first Load ends in LoadFailed for the scene and weather elements above.
  EXPECT_EQ(fireworks.GetState(), ElementState::NotLoaded);
}

}  // namespace
