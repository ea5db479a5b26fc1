// Character elements: loading after dependency packages, the first
// animations, the clip switches, idles for a pose, walking along points,
// floor snapping, and the humanoid's hand, look-at and audio wrappers.

#include <algorithm>
#include <cmath>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "content/ContentStoreTest.h"
#include "courseware/CharacterPackages.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/PropsElement.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/interaction/LookAtSolver.h"
#include "world/ik/ElementActionIK.h"

namespace {

using json = nlohmann::json;

// Compares component by component, so a failure names the axis that is off. The walking tests pass
// 2e-3 where a position is sampled in mid-move.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// Rotation about the vertical axis only. The walk cases fix its sense: 0 faces +Z and 90 faces +X.
glm::quat yaw(float degrees) { return engine::quatFromEuler({0, degrees, 0}); }

// The animator's bodyHash and faceHash parameters hold this hash of the clip name, so tests
// compare against it; 0 stands for a parameter that was not set.
int hashOf(const std::string& clip) { return engine::Animator::stringToHash(clip); }

// Fixture that puts character packages on the content server, loads elements from them, and builds
// characters and floors directly for tests that need no package. The objects it makes live in the
// engine's scene, so a test that loops over cases has to remove whatever would disturb the next
// case.
class CharacterElementTest : public ContentStoreTest {
 protected:
  // Both the path and the body are scrambled from the plain url, so the bytes have to be served
  // under the same url that the element's item names.
  void serveCharacter(const std::string& url, const std::string& bytes, int status = 200) {
    serve(CharacterPackages::scrambledPath(url), CharacterPackages::scrambledBody(url, bytes), status);
  }
  // Counts under the scrambled path, the one the server sees, so tests can keep to plain urls.
  std::size_t fetchesOf(const std::string& url) const { return fetches(CharacterPackages::scrambledPath(url)); }

  // The id, url and name are written last and replace any that `extra` brings along; everything
  // else in `extra` reaches the element unchanged.
  json girlItem(json extra = json::object()) {
    extra["id"] = "h1";
    extra["url"] = "characters/girl.ab";
    extra["name"] = "Lily";
    return extra;
  }

  /// Loads `element`, recording its progress reports; returns how often onComplete ran.
  int load(AnimalElement& element) {
    // Counts instead of just flagging, so that a second completion during the two spare frames
    // below shows up as 2 rather than passing unnoticed.
    int calls = 0;
    element.Load(3, [&](CoursewareElement& e) {
      EXPECT_EQ(&e, &element);
      ++calls;
    }, [&](float progress, float speed) {
      // A package joins Packages once it has arrived, so the size at the time of the report is the
      // index of the package still on its way: 0 during the first dependency.
      reports.push_back({element.Packages.size(), progress, speed});
    });
    // A failed load completes as well, so this wait ends either way; callers tell the outcomes
    // apart by the element's state.
    EXPECT_TRUE(eng().runUntil([&] { return calls > 0; }));
    frames(2);   // nothing more arrives
    return calls;
  }

  // Serves only the character's own package. Any dependencies named in `extra` must be served
  // before the call, because the whole load runs inside it.
  std::unique_ptr<HumanoidElement> loadedGirl(json extra = json::object()) {
    serveCharacter("characters/girl.ab", CharacterPackages::humanoidPackage());
    auto girl = std::make_unique<HumanoidElement>(girlItem(std::move(extra)));
    EXPECT_EQ(load(*girl), 1);
    EXPECT_EQ(girl->GetState(), ElementState::Loaded);
    return girl;
  }

  /// A character whose object is made here (no package, no IK), standing at `position`.
  template <class T>
  std::unique_ptr<T> bare(const std::string& id, glm::vec3 position = glm::vec3(0.0f)) {
    // The layer is "Humanoid" for every T, animals included. The element only gets a pointer to an
    // object made by the engine, which is why the floor test can destroy that object itself.
    auto element = std::make_unique<T>(id);
    auto& object = eng().createObject(id);
    object.transform().setPosition(position);
    object.setLayer(engine::Layers::nameToLayer("Humanoid"));
    element->SetSceneObject(&object);
    return element;
  }

  /// A thin box whose top lies at `top`, on the layer `layer`.
  engine::SceneObject& slab(float top, const std::string& layer = "Floor") {
    auto& object = eng().createObject("slab");
    object.setLayer(engine::Layers::nameToLayer(layer));
    // The box is 0.05 thick, so its centre sits half of that below the wanted top: a top of 0.3
    // puts the centre at 0.275.
    object.transform().setPosition({0, top - 0.025f, 0});
    // The box is 20 units wide and deep around the origin, reaching 10 units each way, which
    // covers all the walks and the dog standing at (2, 0, -3).
    object.addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds{glm::vec3(0.0f), {20, 0.05f, 20}});
    return object;
  }

  // Dereferences without a check, so the element must already have loaded an object with an
  // animator.
  engine::Animator& animatorOf(AnimalElement& element) { return *element.GetAnimator(); }

  struct Report {
    std::size_t packagesHeld;   // which package was on its way
    float progress;
    float speed;
  };
  // Grows over all loads of one test; each test starts with a fresh fixture and so with an empty
  // list.
  std::vector<Report> reports;
};

// --- loading -----------------------------------------------------------------

TEST_F(CharacterElementTest, LoadsItsDependenciesInOrderThenItsOwnPackageAsANamedObjectWithIK) {
  const std::vector<std::string> deps = {"shared/a.ab", "shared/b.ab", "shared/c.ab"};
  for (std::size_t i = 0; i < deps.size(); ++i)
    serveCharacter(deps[i], CharacterPackages::dependencyPackage("dep" + std::to_string(i)));
  auto girl = loadedGirl({{"dependencies", deps}, {"position", "1,0,2"}});

  // Three dependencies plus the character's own package, which comes last. The assertion guards
  // the fixed indices used below.
  ASSERT_EQ(girl->Packages.size(), 4u);
  for (std::size_t i = 0; i < deps.size(); ++i) {
    // Each dependency package contains an asset named after its place in the list, so finding
    // "dep1" in slot 1 proves the order and not just the count.
    EXPECT_NE(girl->Packages[i]->find("dep" + std::to_string(i)), nullptr) << "dependency " << i << " in order";
    EXPECT_EQ(fetchesOf(deps[i]), 1u);
  }
  EXPECT_NE(girl->Packages[3]->find("girl"), nullptr);
  // The index ends one past the last dependency, equal to their number.
  EXPECT_EQ(girl->dependencyIndex, 3);

  engine::SceneObject* object = girl->GetSceneObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->name(), "Lily");
  expectNear(object->transform().position(), {1, 0, 2});
  const int humanoidLayer = engine::Layers::nameToLayer("Humanoid");
  EXPECT_EQ(object->layer(), humanoidLayer);
  // Checks a bone three levels down, since the layer must reach the whole hierarchy and not only
  // the root.
  EXPECT_EQ(object->transform().find("Pelvis/Spine/Head")->sceneObject().layer(), humanoidLayer);
  EXPECT_GT(girl->GetBounds().size().y, 1.0f);

  // The state descriptions split by pose, in the animator's order.
  ASSERT_EQ(girl->bodyStates.size(), 5u);
  // Other tests index these lists directly, for example bodyStates[3] for "walk" and faceStates[2]
  // for "face_happy", so a change to the package's states has to be carried over to them.
  ASSERT_EQ(girl->faceStates.size(), 3u);
  EXPECT_EQ(girl->bodyStates[2].clipName, "sit_idle");
  EXPECT_EQ(girl->faceStates[2].clipName, "face_happy");

  // The IK rig is on the root, with the rig's bones.
  EXPECT_TRUE(girl->HasActionIK());
  ASSERT_NE(girl->GetHeadTransform(), nullptr);
  EXPECT_EQ(girl->GetHeadTransform()->sceneObject().name(), "Head");
  ASSERT_NE(girl->GetPelvisTransform(), nullptr);
  EXPECT_EQ(girl->GetPelvisTransform()->sceneObject().name(), "Pelvis");

  // Dependency i of n reports its progress p as (i + 1) / (n + 1) x p; the
  // own package reports p as it comes.
  ASSERT_FALSE(reports.empty());
  for (const Report& r : reports) {
    // With three dependencies the ceilings are 0.25, 0.5 and 0.75, then 1 for the own package. The
    // value may therefore fall back when the next package begins, so only the range is checked and
    // not a steady rise.
    const float ceiling = r.packagesHeld < 3 ? static_cast<float>(r.packagesHeld + 1) / 4.0f : 1.0f;
    EXPECT_GE(r.progress, 0.0f);
    EXPECT_LE(r.progress, ceiling + 1e-6f) << "while package " << r.packagesHeld << " loads";
  }

  // Unloading removes the object and every package, dependencies included.
  auto held = girl->Packages;
  // The package list was copied before this call because unloading empties the element's own list,
  // and the packages must still be asked afterwards whether they are alive.
  girl->Unload(false, nullptr);
  frames(1);
  EXPECT_EQ(girl->GetState(), ElementState::NotLoaded);
  EXPECT_EQ(girl->GetSceneObject(), nullptr);
  for (const auto& package : held) EXPECT_FALSE(package->isAlive());
}

TEST_F(CharacterElementTest, ProgressOfADependencyIsScaledByItsPlaceAndTheOwnPackagesIsNot) {
  // Every package is opened after its download, and the loader reports at
  // least once while it opens: progress 0.7 to 1 with the speed -1. Seen
  // through the element, dependency i of 3 must then report within
  // [0.7, 1] x (i + 1) / 4, and the own package within [0.7, 1].
  const std::vector<std::string> deps = {"shared/a.ab", "shared/b.ab", "shared/c.ab"};
  for (std::size_t i = 0; i < deps.size(); ++i)
    serveCharacter(deps[i], CharacterPackages::dependencyPackage("dep" + std::to_string(i)));
  auto girl = loadedGirl({{"dependencies", deps}});

  std::vector<int> openingReports(4, 0);
  for (const Report& r : reports) {
    // Only the opening reports have a known lower bound; a download may report values close to 0,
    // so its reports are left out.
    if (r.speed != -1.0f) continue;   // the download's reports carry its speed
    // Once the own package has joined the list the size is 4, which would index past the four
    // counters, so later reports count towards phase 3.
    const std::size_t phase = std::min<std::size_t>(r.packagesHeld, 3);
    const float share = phase < 3 ? static_cast<float>(phase + 1) / 4.0f : 1.0f;
    ++openingReports[phase];
    // For the second dependency the share is 2/4, so its opening reports must lie between 0.35 and
    // 0.5.
    EXPECT_GE(r.progress, 0.7f * share - 1e-5f) << "package " << phase;
    EXPECT_LE(r.progress, share + 1e-5f) << "package " << phase;
  }
  // Without this check the bounds above would hold trivially for a package that sent no opening
  // report.
  for (std::size_t phase = 0; phase < 4; ++phase) EXPECT_GT(openingReports[phase], 0) << "package " << phase;
  EXPECT_EQ(girl->GetState(), ElementState::Loaded);
}

TEST_F(CharacterElementTest, AMissingDependencyEndsTheLoadAsFailedAndRequestsNothingMore) {
  const std::vector<std::string> deps = {"shared/a.ab", "shared/b.ab", "shared/c.ab"};
  serveCharacter(deps[0], CharacterPackages::dependencyPackage("dep0"));
  // The second of three dependencies fails. The third and the character itself are served
  // properly, so a load that wrongly went on would find them and show in the fetch counts.
  serveCharacter(deps[1], "gone", 404);
  serveCharacter(deps[2], CharacterPackages::dependencyPackage("dep2"));
  serveCharacter("characters/girl.ab", CharacterPackages::humanoidPackage());
  HumanoidElement girl(girlItem({{"dependencies", deps}}));

  // Failure is announced through the same completion callback, and exactly once.
  EXPECT_EQ(load(girl), 1);
  EXPECT_EQ(girl.GetState(), ElementState::LoadFailed);
  EXPECT_EQ(girl.GetSceneObject(), nullptr);
  ASSERT_EQ(girl.Packages.size(), 1u) << "the dependency that arrived stays, to be unloaded with the element";
  EXPECT_EQ(fetchesOf(deps[2]), 0u);
  EXPECT_EQ(fetchesOf("characters/girl.ab"), 0u);

  auto kept = girl.Packages[0];
  // Unloading has to release packages after a failed load too, not only after a complete one.
  girl.Unload(false, nullptr);
  EXPECT_FALSE(kept->isAlive());
}

TEST_F(CharacterElementTest, AMissingOwnPackageFailsAfterTheDependencies) {
  serveCharacter("shared/a.ab", CharacterPackages::dependencyPackage("dep0"));
  serveCharacter("characters/girl.ab", "gone", 404);
  HumanoidElement girl(girlItem({{"dependencies", {"shared/a.ab"}}}));
  EXPECT_EQ(load(girl), 1);
  EXPECT_EQ(girl.GetState(), ElementState::LoadFailed);
  // The one package held is the dependency; the failed own package adds no entry.
  EXPECT_EQ(girl.Packages.size(), 1u);
}

TEST_F(CharacterElementTest, PackagesArrivingAfterAnUnloadAreDropped) {
  serveCharacter("shared/a.ab", CharacterPackages::dependencyPackage("dep0"));
  serveCharacter("characters/girl.ab", CharacterPackages::humanoidPackage());
  HumanoidElement girl(girlItem({{"dependencies", {"shared/a.ab"}}}));
  int calls = 0;
  girl.Load(0, [&](CoursewareElement&) { ++calls; }, nullptr);
  // No frame runs between Load and Unload, so the first dependency is still on its way when the
  // load is abandoned.
  girl.Unload(false, nullptr);
  drain();
  frames(5);
  // An abandoned load reports neither success nor failure. The drain and the five frames before
  // this give a late package time to arrive and be noticed.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(girl.GetState(), ElementState::NotLoaded);
  EXPECT_TRUE(girl.Packages.empty());
  EXPECT_EQ(girl.GetSceneObject(), nullptr);
  EXPECT_EQ(fetchesOf("characters/girl.ab"), 0u) << "the own package is not asked for once the load is gone";
}

TEST_F(CharacterElementTest, TheFactoryMakesCharactersFromTheirCodes) {
  // The dependency list mixes a string with the number 7 to show that an item which is not a
  // string is converted, here to "7", instead of being dropped or rejected.
  json item = girlItem({{"dependencies", {"a.ab", 7}}, {"bodyAnim", "walk"}, {"faceAnim", "face_happy"}});
  auto humanoid = CoursewareElement::Create(8, item);
  auto* girl = dynamic_cast<HumanoidElement*>(humanoid.get());
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(girl->GetElementType(), 8);
  EXPECT_EQ(girl->LayerName(), "Humanoid");
  ASSERT_TRUE(girl->dependencies.has_value());
  EXPECT_EQ(*girl->dependencies, (std::vector<std::string>{"a.ab", "7"})) << "each item in its text form";
  // No load has run here, so the clip names are already taken over from the item when the element
  // is made.
  EXPECT_EQ(girl->currentBodyClip, "walk");
  EXPECT_EQ(girl->currentFaceClip, "face_happy");

  auto animal = CoursewareElement::Create(9, {{"id", "d"}, {"url", "animals/dog.ab"}});
  ASSERT_NE(dynamic_cast<AnimalElement*>(animal.get()), nullptr);
  // A humanoid is an animal element too, so the cast above would succeed for either type; only
  // this failing cast shows that code 9 made a plain animal.
  EXPECT_EQ(dynamic_cast<HumanoidElement*>(animal.get()), nullptr);
  EXPECT_EQ(animal->GetElementType(), 9);
  // A missing key leaves the optional without a value, which stays distinct from an empty list.
  EXPECT_FALSE(dynamic_cast<AnimalElement*>(animal.get())->dependencies.has_value());
  EXPECT_EQ(dynamic_cast<AnimalElement*>(animal.get())->LayerName(), "Animal");
}

// --- first animations -----------------------------------------------------------

TEST_F(CharacterElementTest, TheFirstAnimationsComeFromTheItemOrElseFromTheFirstStates) {
  struct Case {
    const char* name;
    json item;
    // An empty name means that this layer gets no clip from the load.
    std::string body, face;   // the clips applied
    int bodyHash, faceHash;   // the parameters afterwards (0: never set)
  };
  // The defaults apply only when the item names neither clip. Naming just one leaves the other
  // layer alone: with "walk" as the body clip the face clip stays empty and faceHash stays 0.
  const std::vector<Case> cases = {
      {"neither", json::object(), "stand_idle1", "face_idle1", hashOf("stand_idle1"), hashOf("face_idle1")},
      {"body only", {{"bodyAnim", "walk"}}, "walk", "", hashOf("walk"), 0},
      {"face only", {{"faceAnim", "face_happy"}}, "", "face_happy", 0, hashOf("face_happy")},
      {"both", {{"bodyAnim", "sit_idle"}, {"faceAnim", "face_idle2"}}, "sit_idle", "face_idle2", hashOf("sit_idle"),
       hashOf("face_idle2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto girl = loadedGirl(c.item);
    EXPECT_EQ(girl->currentBodyClip, c.body);
    EXPECT_EQ(girl->currentFaceClip, c.face);
    engine::Animator& animator = animatorOf(*girl);
    EXPECT_EQ(animator.getInteger("bodyHash"), c.bodyHash);
    EXPECT_EQ(animator.getInteger("faceHash"), c.faceHash);
    // Where no clip was applied, the layer's state is left unchecked, because the element did not
    // choose it.
    if (!c.body.empty()) {
      EXPECT_EQ(animator.currentState(0)->name, c.body);
    }
    if (!c.face.empty()) {
      EXPECT_EQ(animator.currentState(1)->name, c.face);
    }
    girl->Unload(false, nullptr);
  }
}

TEST_F(CharacterElementTest, AnAnimalWithoutFaceStatesStartsItsFirstBodyClipOnly) {
  serveCharacter("animals/dog.ab", CharacterPackages::animalPackage());
  AnimalElement dog(json{{"id", "d"}, {"url", "animals/dog.ab"}, {"name", "Rex"}});
  ASSERT_EQ(load(dog), 1);
  ASSERT_EQ(dog.GetState(), ElementState::Loaded);
  EXPECT_EQ(dog.GetSceneObject()->layer(), engine::Layers::nameToLayer("Animal"));
  EXPECT_EQ(dog.currentBodyClip, "trot");
  // With no face states there is no default to pick, so the name stays empty and the parameter
  // below stays 0.
  EXPECT_EQ(dog.currentFaceClip, "");
  EXPECT_TRUE(dog.faceStates.empty());
  EXPECT_EQ(animatorOf(dog).getInteger("faceHash"), 0);
  // An empty list gives null instead of a pick, so callers have to check the result.
  EXPECT_EQ(dog.GetRandomFaceIdle(), nullptr);
  EXPECT_EQ(dog.Packages.size(), 1u);
}

// --- switching clips ------------------------------------------------------------

TEST_F(CharacterElementTest, SetAnimationsIsSkippedWhileHiddenAndAppliesAgainAfterShowing) {
  auto girl = loadedGirl();
  engine::Animator& animator = animatorOf(*girl);
  girl->SetAnimations("walk", "face_happy");
  EXPECT_EQ(animator.getInteger("bodyHash"), hashOf("walk"));
  EXPECT_EQ(animator.currentState(1)->name, "face_happy");

  // Hiding clears the element's record of its clips but leaves the animator's parameters as they
  // were, which is why the hash of "walk" is still found below.
  girl->SetActive(false);
  EXPECT_EQ(girl->currentBodyClip, "") << "hiding forgets the clips";
  EXPECT_EQ(girl->currentFaceClip, "");
  girl->SetAnimations("wave", "face_idle2");
  EXPECT_EQ(animator.getInteger("bodyHash"), hashOf("walk")) << "nothing changes while hidden";
  EXPECT_EQ(girl->currentBodyClip, "");

  // Showing starts nothing by itself; the same names as before hiding apply again.
  animator.setInteger("bodyHash", 0);
  // Both parameters still hold the hashes from before hiding. Zeroing them by hand makes any later
  // write visible; otherwise a correct value could simply be left over.
  animator.setInteger("faceHash", 0);
  girl->SetActive(true);
  // The list is refilled and not added to: appending would give 10 entries here.
  EXPECT_EQ(girl->bodyStates.size(), 5u) << "the descriptions are read again";
  EXPECT_EQ(animator.getInteger("bodyHash"), 0);
  EXPECT_EQ(animator.currentState(0)->name, "walk");
  // These names count as new only because hiding cleared the record; had it been kept, both clips
  // would be taken as unchanged and the parameters would stay 0.
  girl->SetAnimations("walk", "face_happy");
  EXPECT_EQ(animator.getInteger("bodyHash"), hashOf("walk"));
  EXPECT_EQ(animator.getInteger("faceHash"), hashOf("face_happy"));
}

TEST_F(CharacterElementTest, PlayAnimationsImmediatelyWorksWhileHiddenAndStartsTheStatesAtOnce) {
  auto girl = loadedGirl();
  engine::Animator& animator = animatorOf(*girl);
  girl->SetActive(false);
  girl->PauseAnimation();
  girl->PlayAnimationsImmediately("sit_idle", "face_happy");
  EXPECT_EQ(girl->currentBodyClip, "sit_idle");
  // No frame runs between the call and these checks, so the states must be entered within the call
  // itself.
  EXPECT_EQ(animator.currentState(0)->name, "sit_idle");
  EXPECT_EQ(animator.currentState(1)->name, "face_happy");
  EXPECT_EQ(animator.getInteger("bodyHash"), hashOf("sit_idle"));
  // The animation was paused before the call, so starting clips also has to bring the speed back
  // from 0 to 1.
  EXPECT_EQ(animator.speed(), 1.0f);
}

TEST_F(CharacterElementTest, EmptyOrUnchangedClipsLeaveTheirLayerAloneAndAnySwitchResumesPlayback) {
  auto girl = loadedGirl();
  engine::Animator& animator = animatorOf(*girl);
  girl->SetAnimations("walk", "face_happy");
  frames(10);
  // Taken after ten frames so that the face clip is some way in; a restart would show as a jump
  // back to its beginning.
  const float faceTime = animator.normalizedTime(1);
  animator.setInteger("faceHash", 42);   // a marker: an unchanged face must not be set again

  girl->PauseAnimation();
  EXPECT_EQ(animator.speed(), 0.0f);
  // The empty face name leaves the face layer alone, yet the call still ends the pause because a
  // switch was asked for.
  girl->SetAnimations("wave", "");
  EXPECT_EQ(animator.speed(), 1.0f);
  EXPECT_EQ(animator.getInteger("faceHash"), 42);
  // Now both names are given but neither is new, so the marker must survive this call as well.
  girl->SetAnimations("wave", "face_happy");
  EXPECT_EQ(animator.getInteger("faceHash"), 42);
  EXPECT_EQ(animator.currentState(0)->name, "wave");
  EXPECT_EQ(animator.currentState(1)->name, "face_happy");
  // No frame has run since faceTime was read, so the time must match almost exactly.
  EXPECT_NEAR(animator.normalizedTime(1), faceTime, 1e-4f) << "the face clip was not restarted";

  girl->PauseAnimation();
  girl->ResumeAnimation();
  EXPECT_EQ(animator.speed(), 1.0f);
}

// --- poses and idles ------------------------------------------------------------

TEST_F(CharacterElementTest, PosesOfClipsAndIdlesForAPose) {
  // Only a body clip is named, so the face clip is empty at first and the idle calls below are
  // what fill it.
  auto girl = loadedGirl({{"bodyAnim", "wave"}});
  struct PoseCase {
    const char* clip;
    AnimationPose pose;
  };
  // "face_happy" is a face clip and "unknown" exists nowhere; neither is among the body states, so
  // both get the fallback pose Stand.
  for (const PoseCase& c : {PoseCase{"sit_idle", AnimationPose::Sit}, PoseCase{"walk", AnimationPose::Stand},
                            PoseCase{"face_happy", AnimationPose::Stand}, PoseCase{"unknown", AnimationPose::Stand}})
    EXPECT_EQ(girl->GetPoseOfBodyClip(c.clip), c.pose) << c.clip;

  ASSERT_NE(girl->GetCurrentBodyState(), nullptr);
  EXPECT_EQ(girl->GetCurrentBodyState()->clipName, "wave");

  girl->PlayIdleForPose(AnimationPose::Sit);
  EXPECT_EQ(girl->currentBodyClip, "sit_idle");
  EXPECT_EQ(girl->GetCurrentPose(), AnimationPose::Sit);
  EXPECT_TRUE(girl->currentFaceClip == "face_idle1" || girl->currentFaceClip == "face_idle2") << girl->currentFaceClip;

  // PlayIdle keeps the pose; many picks reach both stand idles and never a non-idle.
  girl->PlayIdle();
  EXPECT_EQ(girl->currentBodyClip, "sit_idle");
  std::set<std::string> bodies, faces;
  // If both idles are equally likely, 60 picks miss one of them with a chance of about 2 x 0.5^60,
  // roughly 2e-18, so the random choice does not make the test unreliable.
  for (int i = 0; i < 60; ++i) {
    girl->PlayIdleForPose(AnimationPose::Stand);
    bodies.insert(girl->currentBodyClip);
    faces.insert(girl->currentFaceClip);
  }
  EXPECT_EQ(bodies, (std::set<std::string>{"stand_idle1", "stand_idle2"}));
  EXPECT_EQ(faces, (std::set<std::string>{"face_idle1", "face_idle2"}));

  // No idle of the pose: the pick is empty and nothing changes.
  const std::string body = girl->currentBodyClip;
  girl->PlayIdleForPose(AnimationPose::Laydown);
  EXPECT_EQ(girl->currentBodyClip, body);

  // A clip that no state has answers the Stand pose.
  girl->PlayAnimationsImmediately("no_such_clip", "");
  // The name is recorded even though no state carries it, so the lookup by name finds nothing and
  // the pose falls back.
  EXPECT_EQ(girl->GetCurrentBodyState(), nullptr);
  EXPECT_EQ(girl->GetCurrentPose(), AnimationPose::Stand);
}

TEST_F(CharacterElementTest, SetAnimationStatesNeedsABodyState) {
  auto girl = loadedGirl();
  // These references point into the element's own lists, which are read again when it is shown, so
  // the element must not be hidden and shown while they are in use.
  const CharacterStateMachineBehaviour& walk = girl->bodyStates[3];
  const CharacterStateMachineBehaviour& happy = girl->faceStates[2];
  // Without a body state the whole call is ignored, even though a face state is given: the face
  // keeps the default from loading.
  girl->SetAnimationStates(nullptr, &happy);
  EXPECT_EQ(girl->currentFaceClip, "face_idle1");
  // The reverse is allowed: a null face state switches the body and leaves the face as it is.
  girl->SetAnimationStates(&walk, nullptr);
  EXPECT_EQ(girl->currentBodyClip, "walk");
  EXPECT_EQ(girl->currentFaceClip, "face_idle1");
  girl->SetAnimationStates(&walk, &happy);
  EXPECT_EQ(girl->currentFaceClip, "face_happy");
}

// --- walking ----------------------------------------------------------------------

struct Probe {
  double at;          // seconds after the walk started
  glm::vec3 position;
  // Expected heading, with 0 along +Z and 90 along +X.
  float yawDegrees;
};

// Turning goes at 60 degrees per second but is squeezed into its move if that is shorter. A 30
// degree turn takes 0.5 s and stands at 18 degrees after 0.3 s; a 90 degree turn would need 1.5 s,
// so in a 1 s move it runs faster and stands at 45 degrees halfway.
TEST_F(CharacterElementTest, WalkPathMovesFromWhereTheCharacterStandsAndTurnsAtEachMovesStart) {
  // Frames are 1/30 s; probes fall on whole frames.
  struct Case {
    const char* name;
    glm::vec3 start;
    // The first turn starts from this rotation. Negating a quaternion describes the same rotation,
    // but plain interpolation from it would go the long way round, which is what the case with
    // opposite signs checks.
    glm::quat startRotation;
    std::vector<glm::vec3> points;
    // A move lasts the distance between the listed points divided by this, wherever the character
    // really stands. In the first case it starts at (1, 0, 0), about 2.24 from the target, but the
    // listed points are 2 apart, so at speed 2 it arrives after 1 s. The heading likewise follows
    // the listed points: 0, not the slanted direction.
    float speed;
    // Must be in rising order of time, since the loop below only steps forward by the difference
    // between two probes.
    std::vector<Probe> probes;
  };
  // The last two cases cover moves that give no heading: a vertical step has no horizontal
  // direction, and a zero-length one has no direction at all and takes no time.
  const std::vector<Case> cases = {
      {"the first point is not walked to",
       {1, 0, 0}, yaw(0), {{0, 0, 0}, {0, 0, 2}}, 2.0f,
       {{0.5, {0.5f, 0, 1}, 0}, {1.0, {0, 0, 2}, 0}}},
      {"a 90 degree turn is cut to its 1 s move",
       {0, 0, 0}, yaw(0), {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}}, 2.0f,
       {{1.0, {0, 0, 2}, 0}, {1.5, {1, 0, 2}, 45}, {2.0, {2, 0, 2}, 90}}},
      {"a 30 degree turn takes 0.5 s",
       {0, 0, 0}, yaw(0), {{0, 0, 0}, {std::sin(glm::radians(30.0f)), 0, std::cos(glm::radians(30.0f))}}, 1.0f,
       {{0.3, {0.3f * 0.5f, 0, 0.3f * 0.8660254f}, 18}, {0.5, {0.25f, 0, 0.4330127f}, 30}, {1.0, {0.5f, 0, 0.8660254f}, 30}}},
      {"the same heading written with opposite signs turns the short way",
       {0, 0, 0}, -yaw(0), {{0, 0, 0}, {2, 0, 0}}, 1.0f,
       {{0.6, {0.6f, 0, 0}, 36}, {1.5, {1.5f, 0, 0}, 90}, {2.0, {2, 0, 0}, 90}}},
      {"a step straight up keeps the heading",
       {0, 0, 0}, yaw(90), {{0, 0, 0}, {0, 1, 0}}, 1.0f,
       {{0.5, {0, 0.5f, 0}, 90}, {1.0, {0, 1, 0}, 90}}},
      {"a segment of zero length keeps the heading and stands at the last point",
       {0, 0, 0}, yaw(90), {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}}, 1.0f,
       {{1.0, {0, 0, 1}, 0}, {1.5, {0, 0, 1}, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dog = bare<AnimalElement>("walker", c.start);
    engine::Transform& transform = dog->GetSceneObject()->transform();
    // Set before the walk starts, because the turn is measured from the rotation the character has
    // then.
    transform.setRotation(c.startRotation);
    int completions = 0;
    dog->WalkPath(c.points, c.speed, false, [&] { ++completions; });
    ASSERT_NE(dog->walkSequence, nullptr);
    int done = 0;
    for (const Probe& p : c.probes) {
      const int frame = static_cast<int>(std::lround(p.at * 30));
      frames(frame - done);
      done = frame;
      SCOPED_TRACE(p.at);
      expectNear(transform.position(), p.position, 2e-3f);
      EXPECT_LT(engine::angleBetween(transform.rotation(), yaw(p.yawDegrees)), 0.5f);
    }
    // Spare frames, so that a completion due right after the last probe has run and a repeated one
    // would be counted.
    frames(2);
    EXPECT_EQ(completions, 1);
    // The walk clears itself when it finishes, so a null sequence means that no walk is under way.
    EXPECT_EQ(dog->walkSequence, nullptr);
    expectNear(transform.position(), c.points.back());
  }
}

TEST_F(CharacterElementTest, WalkPathWithOnePointCompletesAtOnceAndWithoutPointsDoesNothing) {
  auto dog = bare<AnimalElement>("walker", {3, 0, 3});
  int completions = 0;
  // A single point leaves no move to make, but the callback still runs, so a caller waiting for it
  // is not left hanging.
  dog->WalkPath({{0, 0, 0}}, 1.0f, false, [&] { ++completions; });
  frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(dog->walkSequence, nullptr);
  expectNear(dog->GetSceneObject()->transform().position(), {3, 0, 3});   // the first point is not walked to

  // A walk without points, or without a speed, leaves a running walk alone.
  dog->WalkPath({{0, 0, 0}, {0, 0, 3}}, 1.0f, false, [&] { ++completions; });
  auto running = dog->walkSequence;
  // The callbacks of the refused walks add 100, so any one of them running would spoil the final
  // count of 2.
  dog->WalkPath({}, 1.0f, false, [&] { completions += 100; });
  EXPECT_EQ(dog->walkSequence, running);
  // NaN is listed separately because every ordered comparison with it is false: a plain test for
  // speed <= 0 would let it through.
  for (float speed : {0.0f, -1.0f, std::nanf("")}) {
    dog->WalkPath({{0, 0, 0}, {9, 9, 9}}, speed, false, [&] { completions += 100; });
    EXPECT_EQ(dog->walkSequence, running) << speed;
  }
  // The running walk covers 3 units at speed 1, which is 90 frames, so 100 are enough for it to
  // finish.
  frames(100);
  EXPECT_EQ(completions, 2);
  expectNear(dog->GetSceneObject()->transform().position(), {0, 0, 3});   // the points are world positions
}

TEST_F(CharacterElementTest, ANewWalkReplacesTheRunningOneAndStopPauseResumeControlIt) {
  auto dog = bare<AnimalElement>("walker");
  engine::Transform& transform = dog->GetSceneObject()->transform();
  std::vector<std::string> completions;
  dog->WalkPath({{0, 0, 0}, {0, 0, 3}}, 1.0f, false, [&] { completions.push_back("first"); });
  frames(30);
  // The listed points are 1 apart, so this move takes 1 s although the character has 2 units to
  // cover from (0, 0, 1). After 15 frames, 0.5 s, it is halfway, at the origin.
  dog->WalkPath({{0, 0, 0}, {0, 0, -1}}, 1.0f, false, [&] { completions.push_back("second"); });
  frames(15);
  dog->PauseWalk();
  const glm::vec3 held = transform.position();
  // Half way from where the first walk had taken it, (0, 0, 1), to (0, 0, -1).
  expectNear(held, {0, 0, 0}, 2e-3f);
  // Longer than the 15 frames still to go, so a walk that ignored the pause would already have
  // ended.
  frames(30);
  expectNear(transform.position(), held);
  ASSERT_NE(dog->walkSequence, nullptr) << "pausing keeps the walk";
  dog->ResumeWalk();
  // The remaining 15 frames plus a margin of 5. The replaced first walk must not report
  // completion, even now.
  frames(20);
  EXPECT_EQ(completions, std::vector<std::string>{"second"});
  expectNear(transform.position(), {0, 0, -1});

  dog->WalkPath({{0, 0, 0}, {5, 0, 0}}, 1.0f, false, [&] { completions.push_back("third"); });
  frames(10);
  dog->StopWalk();
  EXPECT_EQ(dog->walkSequence, nullptr);
  const glm::vec3 stopped = transform.position();
  // The stopped walk would have lasted 150 frames, so 200 show that it neither moves on nor
  // completes later.
  frames(200);
  expectNear(transform.position(), stopped);
  EXPECT_EQ(completions, std::vector<std::string>{"second"});
}

TEST_F(CharacterElementTest, AWalkOnTheFloorFollowsItsHeight) {
  slab(0.3f);
  auto dog = bare<AnimalElement>("walker");
  dog->WalkPath({{0, 0, 0}, {0, 0, 2}}, 1.0f, true);
  frames(30);
  // The path's own points have height 0; the 0.3 comes from the slab, so the floor's height
  // replaces the path's during the move and not just at its end.
  expectNear(dog->GetSceneObject()->transform().position(), {0, 0.3f, 1}, 2e-3f);
  frames(40);
  expectNear(dog->GetSceneObject()->transform().position(), {0, 0.3f, 2}, 2e-3f);

  auto other = bare<AnimalElement>("floater");
  // The slab is still there and the path is the same, so only the flag can account for the
  // different height.
  other->WalkPath({{0, 0, 0}, {0, 0, 2}}, 1.0f, false);
  frames(30);
  EXPECT_NEAR(other->GetSceneObject()->transform().position().y, 0.0f, 1e-4f) << "off the floor without onFloor";
}

TEST_F(CharacterElementTest, SnapToFloorFindsFloorsWithinHalfAUnitOfTheFeet) {
  struct Case {
    const char* name;
    float top;
    const char* layer;
    float expectedHeight;
  };
  // The probe reaches 0.5 above and 0.5 below the feet. A top at 0.6 puts the underside of the
  // 0.05 thick slab at 0.55, wholly above the probe's start, so it is missed and the character
  // stays at 0.
  const std::vector<Case> cases = {
      {"0.4 below lowers", -0.4f, "Floor", -0.4f},
      {"0.6 below is out of reach", -0.6f, "Floor", 0.0f},
      {"0.4 above raises", 0.4f, "Floor", 0.4f},
      {"0.6 above is over the probe", 0.6f, "Floor", 0.0f},
      {"another layer is no floor", -0.2f, "Default", 0.0f},
      {"a wall is no floor", -0.2f, "Wall", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& floor = slab(c.top, c.layer);
    auto dog = bare<AnimalElement>("dog", {2, 0, -3});
    // The character's own box is not on the floor layer and never found.
    dog->GetSceneObject()->addComponent<engine::BoxCollider>();
    dog->SnapToFloor();
    // Only the height may change; x and z have to stay at 2 and -3.
    expectNear(dog->GetSceneObject()->transform().position(), {2, c.expectedHeight, -3});
    // Removed at once because no frame runs between cases. A slab left over from the first case
    // would pull the second dog down to -0.4 where 0 is expected.
    eng().destroyImmediate(floor);
    eng().destroyImmediate(*dog->GetSceneObject());
  }
}

// --- the humanoid's hands, look-at and audio -------------------------------------

TEST_F(CharacterElementTest, AHumanoidWithoutIKAnimatesButItsHandAndLookAtCallsDoNothing) {
  auto plain = bare<HumanoidElement>("plain");
  auto prop = std::make_unique<PropsElement>(std::string("cup"));
  auto& cup = eng().createObject("cup");
  prop->SetSceneObject(&cup);

  EXPECT_FALSE(plain->HasActionIK());
  EXPECT_EQ(plain->GetActionIK(), nullptr);
  EXPECT_FALSE(plain->HasRightHandTarget());
  EXPECT_FALSE(plain->IsHandActionMidway());
  EXPECT_EQ(plain->GetHeadTransform(), nullptr);
  EXPECT_EQ(plain->GetPelvisTransform(), nullptr);
  EXPECT_EQ(plain->DetachRightHandOrnament(), nullptr);
  // From here to the frames below nothing is returned: the calls must simply get through without a
  // rig, in an order a real scene might use. The cup still having no parent afterwards shows that
  // mounting did nothing.
  plain->TakeInstantly();
  plain->MountOrnament(&cup, "RightHandAnchor", {}, {}, false);
  plain->ReachToTake({1, 1, 1});
  plain->StopHandAction();
  plain->ReachToPlace({1, 1, 1});
  plain->HandOutAndHold({1, 1, 1});
  plain->ResumeHandActions();
  plain->LookAtElement(prop.get());
  plain->ReleaseLookAt();
  frames(5);
  EXPECT_EQ(cup.transform().parent(), nullptr);

  // The audio source works without IK and is added once.
  engine::AudioSource* source = plain->GetAudioSource();
  ASSERT_NE(source, nullptr);
  // The second call must find the component added by the first instead of adding another.
  EXPECT_EQ(plain->GetAudioSource(), source);
  EXPECT_EQ(&source->sceneObject(), plain->GetSceneObject());

  // With no scene object there is nothing to hold an audio source, so the answer is null.
  HumanoidElement unloaded(std::string("nothing"));
  EXPECT_EQ(unloaded.GetAudioSource(), nullptr);
  EXPECT_FALSE(unloaded.HasActionIK());
}

TEST_F(CharacterElementTest, LookAtAimsAtAHumanoidsHeadElseAtTheElementsObject) {
  auto girl = loadedGirl();
  auto boy = bare<HumanoidElement>("boy");   // no IK, so no head bone
  auto other = loadedGirl();
  interaction::LookAtSolver* solver = girl->GetActionIK()->lookAtSolver();
  ASSERT_NE(solver, nullptr);

  girl->LookAtElement(other.get());
  // The target is the head bone's object, not the character's root.
  EXPECT_EQ(solver->target(), &other->GetHeadTransform()->sceneObject());
  girl->LookAtElement(boy.get());
  // Without a rig there is no head bone to find, so the humanoid is treated like any other element
  // and its root object is the target.
  EXPECT_EQ(solver->target(), boy->GetSceneObject());
  girl->LookAtElement(nullptr);
  // Passing null keeps the previous target; only ReleaseLookAt clears it.
  EXPECT_EQ(solver->target(), boy->GetSceneObject()) << "no element: nothing to aim at";
  girl->ReleaseLookAt();
  EXPECT_EQ(solver->target(), nullptr);
}

TEST_F(CharacterElementTest, HandActionsGoThroughTheIK) {
  auto girl = loadedGirl();
  ElementActionIK* ik = girl->GetActionIK();
  ASSERT_NE(ik, nullptr);
  EXPECT_EQ(girl->GetActionIK(), ik) << "kept";

  // A reach at speed 0.5 arrives after one second and waits there.
  girl->ReachToTake({0.5f, 1.0f, 0.5f});
  // 29 frames are 0.97 s, just short of arrival; the two after them make 1.03 s, just past it.
  frames(29);
  EXPECT_FALSE(girl->IsHandActionMidway());
  frames(2);
  EXPECT_TRUE(girl->IsHandActionMidway());
  // The hand would otherwise keep waiting at the target, so stopping must also end the midway
  // state.
  girl->StopHandAction();
  EXPECT_FALSE(girl->IsHandActionMidway());

  // Mounting on the right hand, then letting go where it is.
  auto& cup = eng().createObject("cup");
  cup.transform().setPosition({3, 0, 0});
  girl->MountOrnament(&cup, "RightHandAnchor", {0, 0, 0}, {0, 0, 0}, false);
  EXPECT_TRUE(girl->HasRightHandTarget());
  // Read after mounting, because detaching has to leave the cup where the hand held it and not
  // send it back to (3, 0, 0).
  const glm::vec3 mounted = cup.transform().position();
  EXPECT_EQ(girl->DetachRightHandOrnament(), &cup);
  EXPECT_FALSE(girl->HasRightHandTarget());
  EXPECT_EQ(cup.transform().parent(), nullptr);
  expectNear(cup.transform().position(), mounted);
  // The first call emptied the hand, so a second one has nothing to hand back and returns null.
  EXPECT_EQ(girl->DetachRightHandOrnament(), nullptr);
}

}  // namespace
