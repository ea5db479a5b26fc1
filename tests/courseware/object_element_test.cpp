// Object elements: loading props and fire lights from packages on the
// loopback content store, their pose from the document, unloading, the
// highlight, layers by tag, the pose tweens and the direct manipulation.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "courseware/elements/FireLightElement.h"
#include "courseware/elements/PropsElement.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/HighlightEffect.h"
#include "platform/engine/Layers.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Renderer.h"
#include "server/services/MD5Util.h"
#include "support/PackageBuilder.h"
#include "world/JoyVo.h"
#include "world/Video.h"

namespace {

using json = nlohmann::json;

// Compares axis by axis, so a failure names the component that is off. The tolerance is an
// absolute distance; checks made halfway through a tween pass a looser one.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// A prop: a table whose parts carry tags, a box on the top, a screen, and
// two parts named "knob", the first one deeper in the first branch.
const char* kTableTemplate = R"({
  "name": "table", "tag": "Props", "layer": "Default",
  "children": [
    {"name": "top", "renderer": {"bounds": {"center": [0, 1, 0], "size": [2, 0.2, 1]}},
     "children": [{"name": "drawer", "children": [{"name": "knob", "position": [0, 0, 1]}]}]},
    {"name": "screen", "tag": "Screen"},
    {"name": "foot", "tag": "Floor", "layer": "Water"},
    {"name": "knob", "position": [5, 0, 0]}
  ]})";

// The data entry goes in ahead of the template, so a load that succeeds has had to find the
// template among other entries instead of taking the first.
std::string packageOf(const std::string& templateJson) {
  return PackageBuilder().add("readme", "data", "readme.json", "{}").add("table", "template", "table.template.json", templateJson).build();
}

// A test serves its package before it loads an element, since the loads go to the loopback store.
// GoogleTest builds a new fixture for each test, so the progress count starts at zero every time.
class ObjectElementTest : public ContentStoreTest {
 protected:
  /// Serves `bytes` under `url` as the store keeps scrambled packages: junk first, at the hashed path.
  void serveScrambled(const std::string& url, const std::string& bytes, int status = 200) {
    // Both the junk and the hashed path are computed from the url, so it must be exactly the text
    // in the element's url key. Under any other spelling the element would ask for a path that is
    // not served.
    auto junk = engine::ContentPackage::bundleJunk(url);
    std::string path = "android2018/encrypt/";
    path += MD5Util::MD5Encrypt(url);
    std::string body(junk.begin(), junk.end());
    body += bytes;
    serve(path, body, status);
  }

  /// Loads `element` and steps frames until its completion; returns how often it was called.
  int load(ObjectElement& element) {
    // The count is kept apart from the flag that ends the wait: the flag stops the frame loop at
    // the first completion, while the count goes on and shows a second one during the two extra
    // frames.
    int calls = 0;
    bool done = false;
    element.Load(7, [&](CoursewareElement& e) {
      EXPECT_EQ(&e, &element);
      ++calls;
      done = true;
    }, [&](float, float) { ++progressReports; });
    // A package the manager still holds comes at once; otherwise on a later frame.
    if (!done) {
      EXPECT_EQ(element.GetState(), ElementState::Loading);
    }
    EXPECT_TRUE(eng().runUntil([&] { return done; }));
    frames(2);   // nothing more arrives
    return calls;
  }

  // The fixed id, url and name are written last, so they win over the same keys in the argument.
  // The default argument is a null json, which the first keyed assignment turns into an object.
  std::unique_ptr<PropsElement> table(json item = {}) {
    item["id"] = "p1";
    item["url"] = "props/table.ab";
    item["name"] = "Table";
    return std::make_unique<PropsElement>(item);
  }

  /// A prop with an object made here, for the manipulation operations.
  std::unique_ptr<PropsElement> withObject() {
    // Nothing is served or loaded here: the element is simply given an object. Each call makes a
    // new one at the origin without rotation, so the rows of a table-driven test do not inherit
    // each other's pose.
    auto element = std::make_unique<PropsElement>(std::string("p2"));
    element->SetSceneObject(&eng().createObject("thing"));
    return element;
  }

  // The Camera is the only component added. The highlight test relies on that when it reads a
  // component count of 1 as the highlight renderer being gone.
  engine::SceneObject& mainCamera() {
    auto& camera = eng().createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>();
    return camera;
  }

  // Adds up over all loads of one test; load() does not reset it.
  int progressReports = 0;
};

TEST_F(ObjectElementTest, APropLoadsItsPackageAsItsNamedPosedObjectWithItsBoxAndLayersByTag) {
  serveScrambled("props/table.ab", packageOf(kTableTemplate));
  // The rotation text is in x, y, z, w order. A turn about Y stores sin and cos of half the angle,
  // and both are 0.7071068 for 45 degrees, so this is a yaw of 90. The position has uneven spaces
  // and parentheses on purpose of the format: both have to be accepted.
  auto prop = table({{"position", "(1, 2,3)"}, {"rotation", "0,0.7071068,0,0.7071068"}, {"canEdit", true}});
  ASSERT_EQ(load(*prop), 1);

  EXPECT_EQ(prop->GetState(), ElementState::Loaded);
  EXPECT_GT(progressReports, 0);
  ASSERT_EQ(prop->Packages.size(), 1u);
  EXPECT_TRUE(prop->Packages[0]->isAlive());
  engine::SceneObject* object = prop->GetSceneObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "Table");
  expectNear(object->transform().position(), {1, 2, 3});
  EXPECT_LT(engine::angleBetween(object->transform().rotation(), engine::quatFromEuler({0, 90, 0})), 0.01f);
  EXPECT_TRUE(prop->GetCanEdit());

  // The box was taken where the template stood (at the origin), before the pose.
  expectNear(prop->GetBounds().center, {0, 1, 0});
  // Only "top" has a renderer, so its bounds are the whole box. Measured after the pose, an
  // axis-aligned box would come out as (1, 0.2, 2) around (1, 3, 3): the quarter turn swaps x and
  // z, and the position is added to the centre.
  expectNear(prop->GetBounds().size(), {2, 0.2f, 1});

  // The path is looked up from the loaded root and the result is dereferenced unchecked, so it has
  // to name a part that exists in the template.
  auto layerOf = [&](const char* path) { return object->transform().find(path)->sceneObject().layer(); };
  // The root takes the layer named like its tag, although the template puts it on Default. The
  // untagged parts below stay on layer 0, so the root's layer is not handed down to its children.
  EXPECT_EQ(object->layer(), engine::Layers::nameToLayer("Props"));
  EXPECT_EQ(layerOf("top"), 0);
  EXPECT_EQ(layerOf("top/drawer/knob"), 0);
  EXPECT_EQ(layerOf("screen"), engine::Layers::nameToLayer("Screen"));
  EXPECT_EQ(layerOf("foot"), engine::Layers::nameToLayer("Floor")) << "the tag decides, not the template's layer";
  // The template asks for no Video; the load adds one to the part tagged Screen, and a part
  // without that tag gets none.
  EXPECT_NE(object->transform().find("screen")->sceneObject().getComponent<Video>(), nullptr);
  EXPECT_EQ(object->transform().find("top")->sceneObject().getComponent<Video>(), nullptr);

  // Depth first: the knob in the drawer comes before the shallower one after it.
  engine::Transform* knob = prop->FindChild("knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob, object->transform().find("top/drawer/knob"));
  EXPECT_EQ(prop->FindChild("nothing"), nullptr);
}

TEST_F(ObjectElementTest, ThePoseKeysOfTheDocument) {
  struct Case {
    const char* name;
    json item;
    glm::vec3 position;
    glm::vec3 euler;
    bool canEdit;
    const char* logged;   // an error line, or ""
  };
  // A key that is null counts as absent, and a vector with the wrong number of components is
  // logged and leaves zero. The text "False" would come out as true in a reader that took any
  // non-empty text for yes.
  const std::vector<Case> cases = {
      {"none", json::object(), {0, 0, 0}, {0, 0, 0}, false, ""},
      {"bare numbers", {{"position", "1.5,2,-3"}}, {1.5f, 2, -3}, {0, 0, 0}, false, ""},
      {"parentheses", {{"position", "(1.5, 2,-3)"}}, {1.5f, 2, -3}, {0, 0, 0}, false, ""},
      {"two numbers", {{"position", "1,2"}}, {0, 0, 0}, {0, 0, 0}, false, "1,2 is invalid Vector3"},
      {"rotation only", {{"rotation", "(0, 0.7071068,0,0.7071068)"}}, {0, 0, 0}, {0, 90, 0}, false, ""},
      {"null keys", {{"position", nullptr}, {"rotation", nullptr}, {"canEdit", nullptr}}, {0, 0, 0}, {0, 0, 0}, false, ""},
      {"canEdit", {{"canEdit", true}}, {0, 0, 0}, {0, 0, 0}, true, ""},
      {"canEdit as text", {{"canEdit", "False"}}, {0, 0, 0}, {0, 0, 0}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The "two numbers" row leaves an error in the log, and the rows after it require that there
    // is none, so the log has to be emptied for each row.
    log.clear();
    auto prop = table(c.item);
    expectNear(prop->Position, c.position);
    EXPECT_EQ(prop->GetCanEdit(), c.canEdit);
    // The largest 32-bit signed integer is what the element starts with, whichever pose keys the
    // item has.
    EXPECT_EQ(prop->FirstVisibleFrame, 2147483647);
    EXPECT_EQ(prop->GetHighlight(), HighlightMode::None);
    // Looks at the first character: an empty text starts with its terminator, which is zero, and
    // so selects the branch that expects no error.
    if (*c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    } else {
      EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
    }
    // Posed on an object: a missing rotation is the identity, not four zeros.
    prop->SetSceneObject(&eng().createObject("posed"));
    // No load has run that would apply the pose, so the test hands the values read from the item
    // to the object itself.
    prop->SetPose(prop->Position, prop->Rotation);
    engine::Transform& t = *prop->GetTransform();
    expectNear(t.position(), c.position);
    EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler(c.euler)), 0.01f);
    // The unit length is checked as well as the angle, because a quaternion of four zeros has
    // length 0 and describes no rotation at all.
    EXPECT_NEAR(glm::length(t.rotation()), 1.0f, 1e-5f);
  }
}

TEST_F(ObjectElementTest, AWrittenZeroRotationPosesAsTheIdentity) {
  auto prop = table({{"rotation", "0,0,0,0"}});
  prop->SetSceneObject(&eng().createObject("posed"));
  prop->SetPose(prop->Position, prop->Rotation);
  glm::quat r = prop->GetTransform()->rotation();
  // Normalising four zeros divides zero by zero and gives NaN, which would then spread through
  // every transform calculation. The check stands by itself so that a failure says so directly.
  EXPECT_FALSE(std::isnan(r.w));
  EXPECT_LT(engine::angleBetween(r, glm::quat(1, 0, 0, 0)), 1e-3f);
}

TEST_F(ObjectElementTest, APackageThatCannotBeHadOrBuiltFailsTheLoadAndStillCompletesOnce) {
  struct Case {
    const char* name;
    int status;
    std::string package;
    bool kept;   // the package reached the element
  };
  // The rows fail at two stages. The first two never yield a package, so the element keeps none;
  // the last two yield one without a template that can be built (a name that is a number, for
  // instance), and that package stays with the element until it is unloaded.
  const std::vector<Case> cases = {
      {"missing", 404, "not found", false},
      {"not a package", 200, "garbage bytes", false},
      {"no template", 200, PackageBuilder().add("readme", "data", "readme.json", "{}").build(), true},
      {"bad template", 200, packageOf(R"({"name": 5})"), true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets its own url, props/broken0.ab, props/broken1.ab and so on, so a package still
    // held for one row cannot answer the next.
    std::string url = "props/broken";
    url += std::to_string(n++);
    url += ".ab";
    serveScrambled(url, c.package, c.status);
    PropsElement prop(json{{"id", "b"}, {"url", url}});
    // The completion comes after a failure too, so a caller has to look at the state to learn how
    // the load went.
    EXPECT_EQ(load(prop), 1);
    EXPECT_EQ(prop.GetState(), ElementState::LoadFailed);
    EXPECT_TRUE(prop.IsLoadFailed());
    EXPECT_EQ(prop.GetSceneObject(), nullptr);
    EXPECT_EQ(prop.Packages.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_TRUE(log.contains(url + " holds no object template that can be built"));
    }
    // Unloading also clears the failure: the state goes back to NotLoaded, as after a load that
    // worked.
    prop.Unload(false, nullptr);
    EXPECT_EQ(prop.GetState(), ElementState::NotLoaded);
  }
}

TEST_F(ObjectElementTest, UnloadDestroysTheObjectAndUnloadsThePackagesCallingBackOnlyWhenAsync) {
  serveScrambled("props/table.ab", packageOf(kTableTemplate));
  // The second pass loads the same url again after the first has unloaded its package, so it also
  // shows that an unload does not stand in the way of a later load.
  for (bool async : {true, false}) {
    SCOPED_TRACE(async ? "async" : "not async");
    auto prop = table();
    ASSERT_EQ(load(*prop), 1);
    // A weak reference can tell when the object is destroyed without the element's help. The
    // package is held by a shared pointer instead, so it can still be asked whether it is alive
    // once the element's list is empty.
    core::WeakRef<engine::SceneObject> object = prop->GetSceneObject();
    std::shared_ptr<engine::ContentPackage> package = prop->Packages.at(0);
    int calls = 0;
    prop->Unload(async, [&](CoursewareElement& e) {
      EXPECT_EQ(&e, prop.get());
      ++calls;
    });
    // No frame has run since the call, so an async unload calls back from inside Unload itself.
    EXPECT_EQ(calls, async ? 1 : 0);
    EXPECT_EQ(prop->GetState(), ElementState::NotLoaded);
    EXPECT_EQ(prop->GetSceneObject(), nullptr);
    EXPECT_TRUE(prop->Packages.empty());
    EXPECT_FALSE(package->isAlive());
    // The element lets go of its object at once, but the object itself is only gone after a frame
    // has run.
    frames(1);
    EXPECT_TRUE(object.expired());
    prop->Unload(true, nullptr);   // nothing left, no callback: still fine
  }
}

TEST_F(ObjectElementTest, APackageArrivingAfterUnloadIsDroppedAndLeavesNoObject) {
  serveScrambled("props/table.ab", packageOf(kTableTemplate));
  auto prop = table();
  int calls = 0;
  // Unload follows before any frame has run, so the request is still open. Draining then lets the
  // answer arrive at an element that no longer wants it.
  prop->Load(0, [&](CoursewareElement&) { ++calls; }, nullptr);
  prop->Unload(false, nullptr);
  drain();
  frames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(prop->GetState(), ElementState::NotLoaded);
  EXPECT_EQ(prop->GetSceneObject(), nullptr);
  EXPECT_EQ(eng().find("Table"), nullptr);

  // Loaded again, it loads normally.
  EXPECT_EQ(load(*prop), 1);
  EXPECT_EQ(prop->GetState(), ElementState::Loaded);
  EXPECT_EQ(eng().rootObjects().size(), 2u) << "the manager's object and one table";
}

TEST_F(ObjectElementTest, AnElementDestroyedWhileLoadingIgnoresItsPackage) {
  serveScrambled("props/table.ab", packageOf(kTableTemplate));
  int calls = 0, lateReports = 0;
  bool gone = false;
  {
    auto prop = table();
    // Adding the flag adds 0 while the element lives and 1 once it is gone, so only reports that
    // come after its destruction are counted.
    prop->Load(0, [&](CoursewareElement&) { ++calls; }, [&](float, float) { lateReports += gone; });
  }
  gone = true;
  drain();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(lateReports, 0);
  EXPECT_EQ(eng().find("Table"), nullptr);
}

TEST_F(ObjectElementTest, WithoutAnObjectTheOperationsLogTheUrlAndDoNothing) {
  auto prop = table();
  EXPECT_EQ(prop->GetTransform(), nullptr);
  EXPECT_TRUE(log.contains("props/table.ab scene object is missing"));
  prop->SetPosition({1, 1, 1});
  prop->Rotate({0, 1, 0}, 10);
  prop->RotateAround({0, 0, 0}, {0, 1, 0}, 10);
  prop->RestoreLayer();
  prop->BringToFront();
  prop->ComputeBounds();
  prop->SetPose({1, 1, 1}, glm::quat(1, 0, 0, 0));
  prop->Raise(1);
  prop->RotateByInput(1, 1, false);
  prop->JoystickTurn(JoyVo{1, 0, 0}, {0, 0, 0});
  prop->MoveToFirstScene();
  bool called = false;
  // The duration is 1 s and a frame lasts 1/30 s, so the 40 frames below would be long enough for
  // the callback to come if a tween had been started.
  prop->TweenPose(glm::quat(1, 0, 0, 0), {1, 1, 1}, 1, 1, [&] { called = true; });
  EXPECT_EQ(prop->MoveTween, nullptr);
  frames(40);
  EXPECT_FALSE(called);
  EXPECT_EQ(prop->GetBounds(), engine::Bounds());
  EXPECT_FALSE(prop->ContainsObject(eng().createObject("other")));
  EXPECT_EQ(prop->FindChild("other"), nullptr);
}

TEST_F(ObjectElementTest, HighlightShowsOnceClearsAndIsIgnoredWithoutAnObject) {
  // This reference is dead once the camera is destroyed near the end of the test; nothing may use
  // it after that.
  engine::SceneObject& camera = mainCamera();
  auto prop = table();
  prop->SetHighlight(HighlightMode::Red);   // before loading: ignored and not remembered
  EXPECT_EQ(prop->GetHighlight(), HighlightMode::None);
  EXPECT_EQ(camera.getComponent<engine::HighlightEffectRenderer>(), nullptr);

  engine::SceneObject& object = eng().createObject("lamp");
  prop->SetSceneObject(&object);
  prop->SetHighlight(HighlightMode::Red);
  prop->SetHighlight(HighlightMode::Red);
  EXPECT_EQ(prop->GetHighlight(), HighlightMode::Red);
  // Setting the same mode twice must not stack a second effect on the object or a second renderer
  // on the camera.
  ASSERT_EQ(object.getComponents<engine::HighlightEffect>().size(), 1u);
  EXPECT_EQ(object.getComponent<engine::HighlightEffect>()->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(object.getComponent<engine::HighlightEffect>()->isOn());
  EXPECT_EQ(camera.getComponents<engine::HighlightEffectRenderer>().size(), 1u);

  prop->SetHighlight(HighlightMode::Green);   // the same effect, another colour
  ASSERT_EQ(object.getComponents<engine::HighlightEffect>().size(), 1u);
  EXPECT_EQ(object.getComponent<engine::HighlightEffect>()->color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(camera.getComponents<engine::HighlightEffectRenderer>().size(), 1u);

  prop->SetHighlight(HighlightMode::None);
  EXPECT_EQ(prop->GetHighlight(), HighlightMode::None);
  EXPECT_EQ(camera.componentCount(), 1u) << "the camera's renderer component goes at once";
  EXPECT_EQ(object.componentCount(), 1u) << "the object's effect goes at the end of the frame";
  frames(1);
  EXPECT_EQ(object.componentCount(), 0u);

  // Without a main camera the object's part still works.
  engine::destroyImmediate(camera);
  // The effect on the object and the renderer on the camera are set up independently, so a scene
  // without a main camera still gets the first.
  prop->SetHighlight(HighlightMode::Green);
  EXPECT_NE(object.getComponent<engine::HighlightEffect>(), nullptr);
}

TEST_F(ObjectElementTest, LayersFollowTheElementAndBringToFrontUntilRestored) {
  serveScrambled("props/table.ab", packageOf(kTableTemplate));
  auto prop = table();
  ASSERT_EQ(load(*prop), 1);
  engine::SceneObject& object = *prop->GetSceneObject();
  engine::SceneObject& screen = object.transform().find("screen")->sceneObject();
  const int front = engine::Layers::nameToLayer("RenderFront");

  // The whole tree goes to one layer, tagged and untagged parts alike. RestoreLayer needs no saved
  // copy for the tagged parts, as their layers follow from their tags.
  prop->BringToFront();
  EXPECT_EQ(object.layer(), front);
  EXPECT_EQ(object.transform().find("top/drawer/knob")->sceneObject().layer(), front);
  EXPECT_EQ(screen.layer(), front);

  // The url marks this particular Video: a restore that replaced it with a new one would lose the
  // text, even though the count would still be 1.
  screen.getComponent<Video>()->url = "kept.mp4";
  prop->RestoreLayer();
  EXPECT_EQ(object.layer(), engine::Layers::nameToLayer("Props"));
  EXPECT_EQ(screen.layer(), engine::Layers::nameToLayer("Screen"));
  EXPECT_EQ(screen.getComponents<Video>().size(), 1u) << "a screen keeps the one it has";
  EXPECT_EQ(screen.getComponent<Video>()->url, "kept.mp4");

  // A tag with no layer of its name leaves that part where it is.
  engine::SceneObject& odd = object.transform().find("top")->sceneObject();
  odd.setTag("MainCamera");
  prop->RestoreLayer();
  EXPECT_EQ(odd.layer(), 0);
  EXPECT_TRUE(log.containsPart("no layer is named like its tag MainCamera"));

  // This takes a layer name and ignores tags, so the part tagged Screen goes to Selected like the
  // rest.
  ObjectElement::SetLayerRecursively(object, "Selected");
  EXPECT_EQ(screen.layer(), engine::Layers::nameToLayer("Selected"));
}

TEST_F(ObjectElementTest, AFireLightLoadsScrambledWithoutBoxOrLayersOnTheDefaultLayer) {
  // The same template as for the prop, so each difference below comes from the kind of element: no
  // box although "top" has bounds, and no Video although a part is tagged Screen.
  serveScrambled("sfx/fire.ab", packageOf(kTableTemplate));
  FireLightElement fire(json{{"id", "f"}, {"url", "sfx/fire.ab"}, {"name", "Fire"}, {"position", "0,1,0"}});
  EXPECT_EQ(fire.GetElementType(), 12);
  EXPECT_EQ(fire.LayerName(), "Default");
  ASSERT_EQ(load(fire), 1);
  ASSERT_EQ(fire.GetState(), ElementState::Loaded);
  engine::SceneObject& object = *fire.GetSceneObject();
  EXPECT_EQ(object.name(), "Fire");
  expectNear(object.transform().position(), {0, 1, 0});
  EXPECT_EQ(fire.GetBounds(), engine::Bounds());
  EXPECT_EQ(object.transform().find("foot")->sceneObject().layer(), engine::Layers::nameToLayer("Water"))
      << "the template's own layers stay";
  EXPECT_EQ(object.transform().find("screen")->sceneObject().getComponent<Video>(), nullptr);
  fire.Unload(true, nullptr);
}

TEST_F(ObjectElementTest, FireLightDisableEditTakesTheObjectOutOfItsParentAndDestroysTheParent) {
  FireLightElement fire(std::string("f"));
  fire.SetCanEdit(true);
  engine::SceneObject& holder = eng().createObject("holder");
  holder.transform().setPosition({0, 5, 0});
  engine::SceneObject& light = eng().createObject("light");
  // With false the local pose is kept instead of the world one. The local offset (1, 0, 0) under a
  // holder at (0, 5, 0) then puts the light at (1, 5, 0) in the world, which is where it must
  // still be after it is detached.
  light.transform().setParent(&holder.transform(), false);
  light.transform().setLocalPosition({1, 0, 0});
  fire.SetSceneObject(&light);
  core::WeakRef<engine::SceneObject> weakHolder = &holder;

  fire.DisableEdit();
  EXPECT_FALSE(fire.GetCanEdit());
  EXPECT_EQ(light.transform().parent(), nullptr);
  expectNear(light.transform().position(), {1, 5, 0});
  frames(1);
  EXPECT_TRUE(weakHolder.expired());
  // The light outlives its holder because it was taken out first; destroying a parent takes its
  // children with it.
  EXPECT_EQ(fire.GetSceneObject(), &light);

  fire.DisableEdit();   // already at the top: nothing else goes
  frames(1);
  EXPECT_EQ(fire.GetSceneObject(), &light);

  PropsElement prop(std::string("p"));   // the base only switches editing off
  prop.SetCanEdit(true);
  engine::SceneObject& parent = eng().createObject("parent");
  engine::SceneObject& child = eng().createObject("child");
  child.transform().setParent(&parent.transform());
  prop.SetSceneObject(&child);
  prop.DisableEdit();
  EXPECT_FALSE(prop.GetCanEdit());
  EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST_F(ObjectElementTest, TweenPoseCallsBackOnceWhenTheLongerTweenEnds) {
  auto prop = withObject();
  engine::Transform& t = *prop->GetTransform();
  const glm::quat turned = engine::quatFromEuler({0, 90, 0});

  int calls = 0;
  // The first duration is for the move, the second for the rotation. After 30 frames, or 1 s, the
  // rotation has ended and the move is halfway, at 3 of 6. The callback belongs to the move, the
  // longer one, and has not come yet.
  prop->TweenPose(turned, {0, 0, 6}, 2.0f, 1.0f, [&] { ++calls; });
  frames(30);
  EXPECT_LT(engine::angleBetween(t.rotation(), turned), 0.01f);
  EXPECT_EQ(prop->RotateTween, nullptr) << "let go when it ended";
  EXPECT_EQ(calls, 0);
  expectNear(t.position(), {0, 0, 3}, 1e-3f);
  frames(30);
  EXPECT_EQ(calls, 1);
  expectNear(t.position(), {0, 0, 6});
  EXPECT_EQ(prop->MoveTween, nullptr);

  // Equal durations: the callback rides on the rotation.
  calls = 0;
  prop->TweenPose(glm::quat(1, 0, 0, 0), {0, 0, 0}, 1.0f, 1.0f, [&] { ++calls; });
  // Killing the move leaves the callback alone, while killing the rotation in the next round takes
  // it away. Together the two rounds show which tween carries it when the durations are equal.
  prop->MoveTween->kill();
  frames(30);
  EXPECT_EQ(calls, 1);
  prop->TweenPose(turned, {0, 0, 0}, 1.0f, 1.0f, [&] { ++calls; });
  prop->RotateTween->kill();
  frames(30);
  EXPECT_EQ(calls, 1);

  // Rotation longer: on the rotation too.
  prop->TweenPose(glm::quat(1, 0, 0, 0), {0, 0, 0}, 1.0f, 2.0f, [&] { ++calls; });
  // One frame more than the move's 1 s, so the move has surely ended, and the count must still be
  // unchanged with the rotation only half done.
  frames(31);
  EXPECT_EQ(calls, 1);
  frames(30);
  EXPECT_EQ(calls, 2);
}

TEST_F(ObjectElementTest, ANewTweenPoseKillsTheOldWithoutItsCallback) {
  auto prop = withObject();
  engine::Transform& t = *prop->GetTransform();
  std::vector<std::string> calls;
  prop->TweenPose(glm::quat(1, 0, 0, 0), {10, 0, 0}, 1.0f, 1.0f, [&] { calls.push_back("first"); });
  frames(15);
  // Copied, because the next TweenPose replaces the element's own pointer and the old tween is
  // inspected afterwards.
  tween::TweenPtr oldMove = prop->MoveTween;
  // Chained from the callback: the next pose starts inside the completion.
  prop->TweenPose(engine::quatFromEuler({0, 180, 0}), {0, 0, 0}, 0.5f, 0.5f, [&] {
    calls.push_back("second");
    // Even with zero durations the third pose does not finish within the frame that starts it: its
    // callback comes one frame later. A TweenPose called from a callback must also not be wiped
    // out by the cleanup of the tween that is just ending.
    prop->TweenPose(glm::quat(1, 0, 0, 0), {0, 4, 0}, 0.0f, 0.0f, [&] { calls.push_back("third"); });
  });
  EXPECT_FALSE(oldMove->isActive());
  // Inactive but not complete means killed on the way, which is why "first" is never recorded.
  EXPECT_FALSE(oldMove->isComplete());
  frames(15);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "third"}));
  expectNear(t.position(), {0, 4, 0});
  frames(30);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ObjectElementTest, StopPauseAndResumeTheTweens) {
  auto prop = withObject();
  engine::Transform& t = *prop->GetTransform();
  bool called = false;
  // The move is the longer one, so it carries the callback. It runs 10 of its 30 frames, stands
  // still for 30 and then needs just the remaining 20, so paused time does not count.
  prop->TweenPose(glm::quat(1, 0, 0, 0), {3, 0, 0}, 1.0f, 0.5f, [&] { called = true; });
  frames(10);
  prop->PauseTweens();
  float held = t.position().x;
  frames(30);
  EXPECT_FLOAT_EQ(t.position().x, held);
  prop->ResumeTweens();
  frames(20);
  EXPECT_TRUE(called);
  expectNear(t.position(), {3, 0, 0});

  called = false;
  prop->TweenPose(glm::quat(1, 0, 0, 0), {0, 0, 0}, 1.0f, 1.0f, [&] { called = true; });
  frames(5);
  // StopTweens empties the element's pointers, so copies are needed to see that the tweens
  // themselves were killed and not merely forgotten.
  tween::TweenPtr move = prop->MoveTween, rotate = prop->RotateTween;
  prop->StopTweens();
  EXPECT_EQ(prop->MoveTween, nullptr);
  EXPECT_EQ(prop->RotateTween, nullptr);
  EXPECT_FALSE(move->isActive());
  EXPECT_FALSE(rotate->isActive());
  frames(40);
  EXPECT_FALSE(called);
  prop->PauseTweens();   // with none: nothing
  prop->ResumeTweens();
}

TEST_F(ObjectElementTest, RotateByInputClampsThePitchAndTurnsTheYawAboutWorldUp) {
  struct Case {
    float startPitch, pitchInput, yawInput;
    bool lockYaw;
    float pitchDelta;   // before the frame-time scaling
    float yawTurn;      // likewise
  };
  // A positive pitch input lowers the pitch. The target is first held within -45 to 60 and only
  // the resulting step is scaled: from -44 an input of 10 asks for -54, is held at -45 and leaves
  // a step of -1.
  const std::vector<Case> cases = {
      {0, 10, 0, false, -10, 0},
      {60, -10, 20, false, 0, 20},     // at the top: no pitch, the yaw still turns
      {350, 40, 0, false, -35, 0},     // 350 reads as -10; -10 - 40 passes -45
      {-44, 10, 0, false, -1, 0},
      {0, -100, 0, false, 60, 0},      // down to 60 at most
      {10, 0, 30, true, 0, 0},         // yaw locked
      {30, 0, 0, false, 0, 0},
  };
  frames(1);   // a frame's time to scale by
  const float dt = static_cast<float>(engine::Time::deltaTime());
  ASSERT_GT(dt, 0.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.startPitch << " input " << c.pitchInput);
    auto prop = withObject();
    engine::Transform& t = *prop->GetTransform();
    t.setRotation(engine::quatFromEuler({c.startPitch, 40, 0}));
    prop->RotateByInput(c.yawInput, c.pitchInput, c.lockYaw);
    // The yaw stands on the left and so turns about the world's up axis; the pitch stands on the
    // right and turns about the object's own right axis. Swapping them would tilt the yaw axis
    // with the object. With frames of 1/30 s the factor is 0.05, so a step of -35 turns by -1.75
    // degrees.
    glm::quat expected = engine::angleAxis(c.yawInput != 0 && !c.lockYaw ? c.yawTurn * dt * 1.5f : 0.0f, engine::kUp) *
                         engine::quatFromEuler({c.startPitch, 40, 0}) *
                         engine::angleAxis(c.pitchDelta * dt * 1.5f, engine::kRight);
    EXPECT_LT(engine::angleBetween(t.rotation(), expected), 1e-3f);
    // Euler angles come back in 0 to 360, so the difference is wrapped into -180 to 180. From
    // pitch 0 with a turn of -0.5 the reading is 359.5; adding 540 gives 899.5, the remainder by
    // 360 is 179.5, and minus 180 that is -0.5 again.
    EXPECT_NEAR(std::fmod(t.eulerAngles().x - c.startPitch + 540.0f, 360.0f) - 180.0f, c.pitchDelta * dt * 1.5f,
                1e-2f);
  }
  EXPECT_EQ(ObjectElement::MinPitch, -45);
  EXPECT_EQ(ObjectElement::MaxPitch, 60);
}

TEST_F(ObjectElementTest, JoystickTurnClosesAFifthOfTheAngleAPerSecondOutsideFiveDegrees) {
  struct Case {
    const char* name;
    float objectYaw;
    JoyVo stick;
    float cameraYaw;
    float expectedTurn;   // degrees of yaw this frame, before the frame time
  };
  // A stick three degrees right of ahead. Ahead is negative y, hence the minus sign where the
  // cosine is used.
  const float s3 = std::sin(glm::radians(3.0f)), c3 = std::cos(glm::radians(3.0f));
  // The heading aimed at is the stick's angle plus the camera's yaw, and the turn is a fifth of
  // what separates the object from it. For the object at 30 with the stick ahead that is -30 * 0.2
  // = -6 degrees a second, and the stick's length of 0.2 makes no difference.
  const std::vector<Case> cases = {
      {"stick right", 0, {1, 0, 0}, 0, 90 * 0.2f},
      {"stick left", 0, {-1, 0, 0}, 0, -90 * 0.2f},
      {"stick ahead, camera turned", 0, {0, -1, 0}, 90, 90 * 0.2f},
      {"stick ahead, unnormalised", 30, {0, -0.2f, 0}, 0, -30 * 0.2f},
      {"within five degrees", 0, {s3, -c3, 0}, 0, 0},
      {"camera within five degrees", 0, {0, -1, 0}, 4, 0},
      {"at rest", 0, {0, 0, 0}, 0, 0},
  };
  frames(1);
  const float dt = static_cast<float>(engine::Time::deltaTime());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prop = withObject();
    engine::Transform& t = *prop->GetTransform();
    t.setRotation(engine::quatFromEuler({0, c.objectYaw, 0}));
    // A single call covers one frame: 18 degrees a second for a stick held right comes to 0.6
    // degrees at 1/30 s.
    prop->JoystickTurn(c.stick, {0, c.cameraYaw, 0});
    EXPECT_LT(engine::angleBetween(t.rotation(), engine::quatFromEuler({0, c.objectYaw + c.expectedTurn * dt, 0})),
              1e-3f);
  }
}

TEST_F(ObjectElementTest, ContainsObjectAndSetActive) {
  auto prop = withObject();
  engine::SceneObject& own = *prop->GetSceneObject();
  engine::SceneObject& child = eng().createObject("child");
  child.transform().setParent(&own.transform());
  engine::SceneObject& hidden = eng().createObject("hidden");
  hidden.transform().setParent(&own.transform());
  hidden.setActive(false);
  engine::SceneObject& other = eng().createObject("other");

  // A part counts only while it is active in the hierarchy, so switching off the root excludes its
  // children as well. The element's own object is the exception and counts even when inactive.
  EXPECT_TRUE(prop->ContainsObject(child));
  EXPECT_FALSE(prop->ContainsObject(hidden));
  EXPECT_FALSE(prop->ContainsObject(other));
  prop->SetActive(false);
  EXPECT_FALSE(own.activeSelf());
  EXPECT_TRUE(prop->ContainsObject(own)) << "its own object, inactive";
  EXPECT_FALSE(prop->ContainsObject(child)) << "inactive in the hierarchy now";
  prop->SetActive(true);
  EXPECT_TRUE(own.activeInHierarchy());
}

TEST_F(ObjectElementTest, MoveToFirstSceneMakesTheObjectARootThatSceneLoadsReplace) {
  auto prop = withObject();
  engine::SceneObject& keeper = eng().createObject("keeper");
  // The object starts under a parent that outlives scene loads, so it has to be detached to stop
  // living on with it.
  keeper.setSurvivesSceneLoads(true);
  engine::SceneObject& own = *prop->GetSceneObject();
  own.transform().setParent(&keeper.transform());
  own.transform().setPosition({1, 2, 3});
  prop->MoveToFirstScene();
  EXPECT_EQ(own.transform().parent(), nullptr);
  // The world position is kept when the parent goes; here it was set after the parenting, so it is
  // the plain (1, 2, 3).
  expectNear(own.transform().position(), {1, 2, 3});
  EXPECT_FALSE(own.survivesSceneLoads());
}

TEST_F(ObjectElementTest, ManipulationMovesAndTurnsTheObject) {
  auto prop = withObject();
  engine::Transform& t = *prop->GetTransform();
  prop->SetPosition({1, 0, 0});
  prop->Raise(2);
  expectNear(t.position(), {1, 2, 0});
  // A quarter turn about up takes the forward direction from +Z to +X and leaves the position
  // alone.
  prop->Rotate({0, 1, 0}, 90);
  expectNear(t.forward(), {1, 0, 0});
  prop->RotateAround({0, 0, 0}, {0, 1, 0}, 90);   // +X goes to -Z about up
  expectNear(t.position(), {0, 2, -1});
  // RotateAround turns the object along with its orbit, so forward goes from +X to -Z just as the
  // position goes from x 1 to z -1. The height stays 2, as the axis is vertical.
  expectNear(t.forward(), {0, 0, -1});
}

}  // namespace
