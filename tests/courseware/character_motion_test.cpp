// The character motion behaviours: an animation per character (with the
// initial pose handing the character back to its idles), objects put at a
// world pose or mounted on a humanoid's anchor, and characters walking or
// being placed along a path on the simulated clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CoursewareTestDoubles.h"
#include "BehaviorPlayer.h"
#include "CharacterPackages.h"
#include "content/TemplateInstance.h"
#include "courseware/CoursewareBehavior.h"
#include "courseware/CoursewareItems.h"
#include "courseware/behaviours/CharacterAnimationBehavior.h"
#include "courseware/behaviours/CharacterMotionBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"

namespace {

using courseware_test::Player;

constexpr auto Init = RefreshState::Init;
constexpr auto Drag = RefreshState::Drag;
constexpr auto Play = RefreshState::Play;

// glm::quat takes w first, so this is the rotation that changes nothing. The rotation text in the
// items puts w last: "0,0.7071068,0,0.7071068" is read as 90 degrees about the up axis.
const glm::quat kIdentity{1, 0, 0, 0};
const glm::quat kYaw90 = engine::angleAxis(90.0f, engine::kUp);          // facing +X
// Yawed by -135 degrees, this faces between -X and -Z. The paths below run towards +X, +Z or
// upwards from them, so a rotation that was wrongly overwritten cannot match this one by chance.
const glm::quat kStartFacing = engine::angleAxis(-135.0f, engine::kUp);   // a way no path here faces

// A character built from a package in memory instead of the store: the
// object is adopted as loading would leave it (animator, IK for humanoids,
// the state descriptions read).
template <class Base>
class BuiltCharacter : public Base {
 public:
  explicit BuiltCharacter(std::string elementId) : Base(std::move(elementId)) {}
  // The object and its animator must be in place before OnObjectBuilt runs, and the animator is
  // looked up by hand here because no loading step does it. The element only gets a pointer to the
  // object, which has to stay alive for as long as the element uses it.
  void Adopt(engine::SceneObject& object) {
    // Base is a template parameter, so its members are not found by plain name; this-> puts the
    // lookup off until the template is instantiated.
    this->SetSceneObject(&object);
    this->animator = object.getComponent<engine::Animator>();
    this->OnObjectBuilt();
    this->SetActive(false);   // showing again reads the state descriptions
    this->SetActive(true);
  }
};
using Girl = BuiltCharacter<HumanoidElement>;

using cwtest::TestProp;

// An element that is not a character (and owns no object).
class PlainElement : public CoursewareElement {
 public:
  using CoursewareElement::CoursewareElement;
  int GetElementType() const override { return static_cast<int>(ElementType::Audio); }
  // Loading finishes inside the call: the callback, if there is one, runs before Load returns. The
  // frame and the progress callback are ignored.
  void Load(int, CompleteCallback done, ProgressCallback) override {
    if (done) done(*this);
  }
  void Unload(bool, CompleteCallback) override {}
  void SetActive(bool) override {}
};

using Points = std::vector<glm::vec3>;

// std::to_string prints six decimals, enough for a miss of the 1e-4 tolerance to show in a failure
// message.
std::string Text(glm::vec3 v) {
  std::string text = "(";
  text += std::to_string(v.x);
  text += ", ";
  text += std::to_string(v.y);
  text += ", ";
  text += std::to_string(v.z);
  text += ")";
  return text;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_LT(glm::distance(actual, expected), 1e-4f) << what << ": " << Text(actual) << " instead of " << Text(expected);
}

// The message prints only the forward directions, which are easier to read than quaternions. Two
// rotations that differ just by a roll around forward fail with the same text on both sides.
void ExpectSameRotation(glm::quat actual, glm::quat expected, const std::string& what) {
  EXPECT_TRUE(engine::approximately(actual, expected))
      << what << ": forward " << Text(actual * engine::kForward) << " instead of " << Text(expected * engine::kForward);
}

// Elements made here belong to the test through unique_ptr, while their scene objects are created
// in the fixture's engine. Behaviours are handed raw element pointers, so tests declare the
// element before the behaviour; locals are destroyed in reverse order and the element goes last.
class CharacterMotionTest : public EngineTest {
 protected:
  // The humanoid of the fixture package, standing at the origin.
  std::unique_ptr<Girl> MakeGirl(const std::string& id = "girl") {
    // The package is opened by the first call and reused by later calls in the same test.
    // GoogleTest builds a new fixture object for each test, so nothing carries over between tests.
    if (!m_girlPackage) {
      std::string bytes = CharacterPackages::humanoidPackage();
      auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
      EXPECT_TRUE(opened.ok()) << opened.error;
      m_girlPackage = opened.package;
    }
    engine::SceneObject* object = TemplateInstance::Instantiate(*m_girlPackage, "girl");
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so the failure is recorded here and the null case is handled below. The character then comes
    // back without an object.
    EXPECT_NE(object, nullptr);
    auto girl = std::make_unique<Girl>(id);
    if (object) girl->Adopt(*object);
    return girl;
  }
  // An animal on a bare object (walking and posing need no animator).
  std::unique_ptr<AnimalElement> MakeAnimal(glm::vec3 at = glm::vec3(0.0f), glm::quat facing = kIdentity) {
    auto dog = std::make_unique<AnimalElement>(std::string("dog"));
    dog->SetSceneObject(&eng().createObject("dog"));
    dog->SetPose(at, facing);
    return dog;
  }
  std::unique_ptr<TestProp> MakeProp(const std::string& id) {
    auto prop = std::make_unique<TestProp>(id);
    prop->SetSceneObject(&eng().createObject(id));
    return prop;
  }
  // Pos and Rot read the transform of the scene object, so they see what a behaviour or a tween
  // really did to it. The element must already have an object.
  static glm::vec3 Pos(const ObjectElement& element) { return element.GetSceneObject()->transform().position(); }
  static glm::quat Rot(const ObjectElement& element) { return element.GetSceneObject()->transform().rotation(); }
  // Adding 0.5 rounds to the nearest whole frame, so a product that lands just below an integer
  // does not lose one: 2.4 seconds gives 72 frames. These are engine frames; the courseware frames
  // passed to Refresh are counted separately and do not advance here.
  void Seconds(double seconds) { frames(static_cast<int>(seconds * 30.0 + 0.5)); }   // 30 frames a second

 private:
  std::shared_ptr<engine::ContentPackage> m_girlPackage;
};

// ---- reading the items ----

TEST_F(CharacterMotionTest, FactoryReadsTheThreeTypes) {
  auto animation = CoursewareBehavior::Create(
      3, {{"frame", 1}, {"endFrame", "4"}, {"elementId", "girl"}, {"bodyAnim", "wave"}, {"immediate", true}});
  // The casts give plain pointers for looking at the typed fields; the object stays owned by the
  // pointer that Create returned. The end frame is given as the text "4" on purpose of the check
  // below, which expects the number 4.
  auto* anim = dynamic_cast<CharacterAnimationBehavior*>(animation.get());
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->GetBehaviorType(), 3);
  EXPECT_EQ(anim->endFrame, 4);
  EXPECT_EQ(anim->bodyAnim, "wave");
  // The item has no face animation, and a missing one reads as an empty string instead of failing
  // the item.
  EXPECT_EQ(anim->faceAnim, "");
  EXPECT_TRUE(anim->immediate);
  EXPECT_NE(dynamic_cast<IPausableBehavior*>(anim), nullptr);

  auto mounted = CoursewareBehavior::Create(4, {{"elementId", "cup"},
                                                {"parentId", "girl"},
                                                {"anchor", "RightHandAnchor"},
                                                {"localPosition", "0,0.1,0"},
                                                {"localEuler", "0,90,0"},
                                                {"position", "5,5,5"}});
  auto* mount = dynamic_cast<AttachPoseBehavior*>(mounted.get());
  ASSERT_NE(mount, nullptr);
  EXPECT_EQ(mount->GetBehaviorType(), 4);
  // The ids listed are the further elements the behaviour needs, here the parent. Its own element
  // "cup" is not among them.
  EXPECT_EQ(mount->GetElementIds(), std::vector<std::string>{"girl"});
  EXPECT_EQ(mount->anchor, "RightHandAnchor");
  ExpectNear(mount->localPosition, {0, 0.1f, 0}, "localPosition");
  ExpectNear(mount->localEuler, {0, 90, 0}, "localEuler");
  // A parent selects the local keys, so the "5,5,5" in the item is ignored and the field keeps its
  // zero default.
  ExpectNear(mount->position, {0, 0, 0}, "a mounted object's world position is not read");

  // A null "parentId" is no parent: the world keys are read.
  auto placed = CoursewareBehavior::Create(
      4, {{"elementId", "cup"}, {"parentId", nullptr}, {"position", "1,2,3"}, {"rotation", "0,0.7071068,0,0.7071068"}});
  auto* place = dynamic_cast<AttachPoseBehavior*>(placed.get());
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->parentId, "");
  ExpectNear(place->position, {1, 2, 3}, "position");
  // The text is rounded to seven digits, so the quaternion is normalized before it is compared.
  ExpectSameRotation(engine::normalizedOrIdentity(place->rotation), kYaw90, "rotation");

  auto walked = CoursewareBehavior::Create(41, {{"elementId", "dog"}, {"points", {"0,0,0", "3,0,0"}}, {"onFloor", false}});
  auto* path = dynamic_cast<AnimalPathBehavior*>(walked.get());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->GetBehaviorType(), 41);
  EXPECT_FALSE(path->onFloor);
  ASSERT_EQ(path->points.size(), 2u);
  ExpectNear(path->points[1], {3, 0, 0}, "second point");
  auto defaults = CoursewareBehavior::Create(41, {{"points", {"1,1,1"}}});
  // Casting to a reference throws std::bad_cast on a wrong type, so the test fails there instead
  // of following a null pointer. With no "onFloor" key the flag is on.
  EXPECT_TRUE(dynamic_cast<AnimalPathBehavior&>(*defaults).onFloor);
}

struct BadItemCase {
  std::string name;
  int type;
  nlohmann::json item;
  bool skipped;   // logged and skipped; otherwise the whole document fails
};
// GoogleTest uses this operator to print the parameter of a failing test; without it the case
// would show as raw bytes. It must be in the namespace of the type to be found. The other case
// types below have one for the same reason.
std::ostream& operator<<(std::ostream& out, const BadItemCase& c) { return out << c.name; }

// The fixture is an ordinary test class, so the parameter is added by inheriting
// WithParamInterface beside it; TestWithParam would bring in a second testing::Test base.
class BadMotionItem : public CharacterMotionTest, public ::testing::WithParamInterface<BadItemCase> {};

TEST_P(BadMotionItem, FailsTheDocumentOrIsSkipped) {
  const BadItemCase& c = GetParam();
  // Starts as false so that the true expected below can only have been set by the call.
  bool skipped = false;
  if (c.skipped) {
    // A skipped item shows in three ways: no behaviour is returned, the flag is set and the log
    // says why. The caller can then go on with the rest of the document, which an exception would
    // end.
    EXPECT_EQ(CreateBehaviorItem(c.type, c.item, skipped), nullptr);
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(log.containsPart("has no points"));
  } else {
    EXPECT_THROW(CreateBehaviorItem(c.type, c.item, skipped), ValueFormatError);
  }
}

// Both halves of a pose are required in either form, mounted or in the world. For a path, a
// missing, null or non-list "points" throws, while a list that is present but empty is only
// skipped. The lambda turns case names into test names, so they must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Items, BadMotionItem,
    ::testing::Values(
        BadItemCase{"MountWithoutLocalEuler", 4, {{"parentId", "girl"}, {"localPosition", "0,0,0"}}, false},
        BadItemCase{"MountWithoutLocalPosition", 4, {{"parentId", "girl"}, {"localEuler", "0,0,0"}}, false},
        BadItemCase{"WorldPoseWithoutRotation", 4, {{"position", "0,0,0"}}, false},
        BadItemCase{"WorldPoseWithoutPosition", 4, {{"rotation", "0,0,0,1"}}, false},
        BadItemCase{"PathWithoutPoints", 41, {{"elementId", "dog"}}, false},
        BadItemCase{"PathWithNullPoints", 41, {{"points", nullptr}}, false},
        BadItemCase{"PathWithPointsNotAList", 41, {{"points", "0,0,0"}}, false},
        BadItemCase{"PathWithNoPoints", 41, {{"points", nlohmann::json::array()}}, true}),
    [](const auto& info) { return info.param.name; });

// ---- which animation of a character is collected ----

struct AnimSpec {
  int start;
  int end;
  // Only the case about two characters names another element; the rest compete for the same one.
  std::string elementId = "girl";
};

// The position in document matters twice: it is the index that the expected lists refer to, and it
// decides whether an initial pose comes before the animations it affects. The expected indexes
// must be in ascending order, as the test sorts what it gets.
struct CollectCase {
  std::string name;
  std::vector<AnimSpec> document;
  int firstVisibleFrame;   // given to MarkInitialPose
  std::vector<std::pair<int, std::vector<int>>> frames;   // frame, document indexes collected
};
std::ostream& operator<<(std::ostream& out, const CollectCase& c) { return out << c.name; }

class AnimationCollection : public CharacterMotionTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(AnimationCollection, LastStartedAnimationOfEachCharacter) {
  const CollectCase& c = GetParam();
  Player player;
  for (const AnimSpec& spec : c.document) {
    auto& added = player.Add(std::make_unique<CharacterAnimationBehavior>(spec.start, spec.end, spec.elementId));
    // Each animation is offered the first visible frame and decides for itself: a 5 to 5 range
    // with frame 5 becomes an initial pose, and the same range with frame 0 does not.
    added.MarkInitialPose(c.firstVisibleFrame);
  }
  EXPECT_TRUE(player.CollectActive(Init, 15).empty()) << "nothing is collected at Init";
  for (const auto& [frame, expected] : c.frames) {
    std::vector<int> got = player.Indexes(player.CollectActive(Drag, frame));
    // The order in which the player returns behaviours is not part of the rule under test, so it
    // is removed before comparing.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << "frame " << frame;
  }
}

// With 5-5, 10-20 and 30-40 and first visible frame 5, the pose still holds at 9, but 25 and 50
// collect nothing, because an initial pose earlier in the list stops finished animations from
// holding. Put last in the list, it leaves them holding: 25 gives the first animation. With 10-40
// and 20-30, frame 35 still gives the second, since it started later, although only the first
// range covers 35.
INSTANTIATE_TEST_SUITE_P(
    Rules, AnimationCollection,
    ::testing::Values(
        CollectCase{"FinishedAnimationHoldsUntilTheNextStarts",
                    {{10, 20}, {30, 40}},
                    0,
                    {{5, {}}, {15, {0}}, {25, {0}}, {35, {1}}, {50, {1}}}},
        CollectCase{"InitialPoseBeforeThemGivesIdleBetweenAndAfter",
                    {{5, 5}, {10, 20}, {30, 40}},
                    5,
                    {{4, {}}, {5, {0}}, {9, {0}}, {15, {1}}, {25, {}}, {35, {2}}, {50, {}}}},
        CollectCase{"InitialPoseAfterThemIsAnOrdinaryAnimation",
                    {{10, 20}, {30, 40}, {5, 5}},
                    5,
                    {{7, {2}}, {25, {0}}, {50, {1}}}},
        // Not at the character's first visible frame: not an initial pose.
        CollectCase{"ZeroLengthAnimationElsewhereHolds",
                    {{5, 5}, {10, 20}},
                    0,
                    {{7, {0}}, {25, {1}}}},
        CollectCase{"OfTwoInRangeTheLaterStartedStays",
                    {{10, 40}, {20, 30}},
                    0,
                    {{15, {0}}, {25, {1}}, {35, {1}}}},
        CollectCase{"CharactersDoNotCompete",
                    {{10, 20, "girl"}, {30, 40, "dog"}},
                    0,
                    {{35, {0, 1}}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CharacterMotionTest, PathIsNotCollectedAtInitButAnAttachPoseIs) {
  Player player;
  auto dog = MakeAnimal({9, 0, 9});
  auto& path = player.Add(std::make_unique<AnimalPathBehavior>(0, 70, dog.get()));
  path.points = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
  player.Add(std::make_unique<AttachPoseBehavior>(0, 70, std::string("cup")));
  // Index 1 is the attach pose, the second behaviour added. It was built from an id alone, so
  // collecting it needs no element.
  EXPECT_EQ(player.Indexes(player.CollectActive(Init, 35)), std::vector<int>{1});
  player.Refresh(Init, 35);
  // The dog was put at (9, 0, 9), off the path, so being placed by mistake at Init would show.
  ExpectNear(Pos(*dog), {9, 0, 9}, "the character keeps its loaded pose at Init");
  std::vector<int> dragged = player.Indexes(player.CollectActive(Drag, 35));
  std::sort(dragged.begin(), dragged.end());
  EXPECT_EQ(dragged, (std::vector<int>{0, 1}));
}

// ---- applying animations ----

TEST_F(CharacterMotionTest, AnimationRefreshSwitchesClipsAndTakesItsState) {
  auto girl = MakeGirl();
  CharacterAnimationBehavior wave(10, 20, girl.get());
  wave.bodyAnim = "wave";
  wave.faceAnim = "face_happy";
  wave.Refresh(Drag, 12);
  EXPECT_EQ(girl->currentBodyClip, "wave");
  EXPECT_EQ(girl->currentFaceClip, "face_happy");
  engine::Animator* animator = girl->GetAnimator();
  ASSERT_NE(animator, nullptr);
  // The animator is driven by integers: the clip name is hashed, and the hash is stored in a
  // parameter for the body and another for the face.
  EXPECT_EQ(animator->getInteger("bodyHash"), engine::Animator::stringToHash("wave"));
  EXPECT_EQ(animator->getInteger("faceHash"), engine::Animator::stringToHash("face_happy"));
  EXPECT_EQ(wave.GetState(), BehaviorState::Drag);
  wave.Refresh(Play, 13);
  EXPECT_EQ(wave.GetState(), BehaviorState::Play);
  // Only Play leads to the Play state; an Init refresh leaves the behaviour in Drag, even when it
  // was playing before.
  wave.Refresh(Init, 13);
  EXPECT_EQ(wave.GetState(), BehaviorState::Drag);
}

struct HiddenCase {
  std::string name;
  bool immediate;
  bool applied;
};
std::ostream& operator<<(std::ostream& out, const HiddenCase& c) { return out << c.name; }

class AnimationOnHiddenCharacter : public CharacterMotionTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(AnimationOnHiddenCharacter, OnlyTheImmediateFormApplies) {
  auto girl = MakeGirl();
  girl->SetActive(false);
  CharacterAnimationBehavior wave(0, 10, girl.get());
  wave.bodyAnim = "wave";
  wave.immediate = GetParam().immediate;
  wave.Refresh(Play, 0);
  // The character is hidden, so the ordinary form changes no clip, yet the behaviour still takes
  // the Play state. A state of Play therefore does not prove that the clip was applied.
  EXPECT_EQ(girl->currentBodyClip == "wave", GetParam().applied);
  EXPECT_EQ(wave.GetState(), BehaviorState::Play);
}

INSTANTIATE_TEST_SUITE_P(Forms, AnimationOnHiddenCharacter,
                         ::testing::Values(HiddenCase{"SetAnimationsIsSkipped", false, false},
                                           HiddenCase{"PlayAnimationsImmediatelyIsNot", true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CharacterMotionTest, ImmediateAnimationStartsAtOnceAndDoesNotRestart) {
  auto girl = MakeGirl();
  CharacterAnimationBehavior wave(0, 10, girl.get());
  wave.bodyAnim = "wave";
  wave.immediate = true;
  wave.Refresh(Play, 0);
  engine::Animator* animator = girl->GetAnimator();
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->currentState(0), nullptr);
  EXPECT_EQ(animator->currentState(0)->name, "wave");
  // No engine frame has run since the refresh, so the clip is already current and still at its
  // very beginning.
  EXPECT_EQ(animator->normalizedTime(0), 0.0f);
  Seconds(0.5);
  const float played = animator->normalizedTime(0);
  EXPECT_GT(played, 0.0f);
  wave.Refresh(Play, 1);
  // Exact comparison of floats is right here, because no frame runs between reading the time and
  // the second refresh. Any difference would mean the clip was started again.
  EXPECT_EQ(animator->normalizedTime(0), played) << "the same clip is not started again";
}

TEST_F(CharacterMotionTest, AnimationStopPlaysTheIdleOfThePoseOnce) {
  auto girl = MakeGirl();
  CharacterAnimationBehavior sit(0, 10, girl.get());
  sit.bodyAnim = "sit_idle";
  sit.Stop(0);   // never refreshed: no idle
  EXPECT_EQ(sit.GetState(), BehaviorState::Sleep);
  CharacterAnimationBehavior wave(0, 10, girl.get());
  wave.bodyAnim = "wave";
  wave.Refresh(Play, 0);
  wave.Stop(11);
  // Either standing idle is accepted, since the behaviour may end on the one or the other.
  EXPECT_TRUE(girl->currentBodyClip == "stand_idle1" || girl->currentBodyClip == "stand_idle2") << girl->currentBodyClip;
  EXPECT_EQ(wave.GetState(), BehaviorState::Sleep);
  // Puts the clip back by hand, so that a second idle started by the next Stop would be noticed.
  girl->SetAnimations("wave", "");
  wave.Stop(12);   // already asleep
  EXPECT_EQ(girl->currentBodyClip, "wave");
}

TEST_F(CharacterMotionTest, AnimationPauseHoldsTheAnimatorWithoutChangingState) {
  auto girl = MakeGirl();
  CharacterAnimationBehavior wave(0, 10, girl.get());
  wave.bodyAnim = "wave";
  wave.Refresh(Play, 0);
  wave.Pause();
  EXPECT_EQ(girl->GetAnimator()->speed(), 0.0f);
  // Pausing only sets the animator's speed to zero. The state stays Play, so Resume has nothing to
  // restore but the speed.
  EXPECT_EQ(wave.GetState(), BehaviorState::Play);
  wave.Resume();
  EXPECT_EQ(girl->GetAnimator()->speed(), 1.0f);
  EXPECT_EQ(wave.GetState(), BehaviorState::Play);
}

TEST_F(CharacterMotionTest, InitialPoseHoldsThenTheCharacterIdlesBetweenAnimations) {
  auto girl = MakeGirl();
  Player player;
  auto add = [&](int start, int end, const char* body) -> CharacterAnimationBehavior& {
    auto& added = player.Add(std::make_unique<CharacterAnimationBehavior>(start, end, girl.get()));
    added.bodyAnim = body;
    // Frame 5 is the first visible frame for all three, but only the 5 to 5 animation becomes the
    // initial pose.
    added.MarkInitialPose(5);
    return added;
  };
  CharacterAnimationBehavior& initial = add(5, 5, "sit_idle");
  add(10, 20, "wave");
  add(30, 40, "walk");
  EXPECT_TRUE(initial.isInitialPose);
  const std::vector<std::pair<int, std::vector<std::string>>> steps = {
      {5, {"sit_idle"}}, {9, {"sit_idle"}}, {15, {"wave"}}, {25, {"stand_idle1", "stand_idle2"}}, {35, {"walk"}},
      {50, {"stand_idle1", "stand_idle2"}}};
  for (const auto& [frame, clips] : steps) {
    // One player goes through the frames in order, so each step starts from what the last one
    // left. At 25 nothing is collected, and the character moves from "wave" to an idle instead of
    // holding it.
    player.Refresh(Play, frame);
    EXPECT_NE(std::find(clips.begin(), clips.end(), girl->currentBodyClip), clips.end())
        << "frame " << frame << ": " << girl->currentBodyClip;
  }
  EXPECT_TRUE(player.Active().empty()) << "after the last animation no animation is active";
}

TEST_F(CharacterMotionTest, BehavioursOfOtherElementsOnlyTakeTheirStates) {
  PlainElement sound(std::string("sound"));
  // This element has neither an animator nor a scene object, so every call below has to get
  // through without touching one.
  CharacterAnimationBehavior anim(0, 10, &sound);
  anim.bodyAnim = "wave";
  anim.Refresh(Play, 0);
  anim.Pause();
  anim.Stop(1);
  EXPECT_EQ(anim.GetState(), BehaviorState::Sleep);
  AnimalPathBehavior path(0, 10, &sound);
  path.points = {{0, 0, 0}, {1, 0, 0}};
  path.Refresh(Play, 5);
  EXPECT_EQ(path.GetState(), BehaviorState::Play);
  path.Refresh(Drag, 11);
  // Frame 11 is past the end of 10, so the path goes to Sleep even though the refresh is a Drag.
  EXPECT_EQ(path.GetState(), BehaviorState::Sleep);
  AttachPoseBehavior pose(0, 10, &sound);
  pose.Refresh(Play, 0);
  // Unlike the other two, an attach pose does not take a state from Refresh; it stays NotLoaded
  // until Stop.
  EXPECT_EQ(pose.GetState(), BehaviorState::NotLoaded);
}

// ---- placing on a path ----

const Points kCorner = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};   // length 7

// rest is the route still to be walked: the place where the character was put, followed by the
// points ahead of it.
struct PlaceCase {
  std::string name;
  Points points;
  int start;
  int end;
  int frame;
  glm::vec3 position;
  glm::quat rotation;
  Points rest;
};
std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.name; }

class PlaceAtFrame : public CharacterMotionTest, public ::testing::WithParamInterface<PlaceCase> {};

// The character starts at (9, 0, 9) facing away from every path, so that a pose the
// path does not set shows.
TEST_P(PlaceAtFrame, PutsTheCharacterAlongThePathByTheElapsedFraction) {
  const PlaceCase& c = GetParam();
  auto dog = MakeAnimal({9, 0, 9}, kStartFacing);
  AnimalPathBehavior path(c.start, c.end, dog.get());
  path.points = c.points;
  const Points rest = path.PlaceAtFrame(c.frame);
  ExpectNear(Pos(*dog), c.position, "position");
  ExpectSameRotation(Rot(*dog), c.rotation, "rotation");
  // ASSERT ends the test on a size mismatch, which keeps the loop below from indexing past the
  // shorter list.
  ASSERT_EQ(rest.size(), c.rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) ExpectNear(rest[i], c.rest[i], "rest " + std::to_string(i));
}

// Frame 35 of 0 to 70 is half of a length of 7, so 3.5 units: the first segment uses 3 and the
// remaining 0.5 lies on the second, giving (3, 0, 0.5). Frame 135 of 100 to 170 gives the same
// fraction. The measure is length, not number of points. An open end has no fraction, so the
// character waits at the first point, and at the end the rest holds the last point twice.
INSTANTIATE_TEST_SUITE_P(
    Geometry, PlaceAtFrame,
    ::testing::Values(
        PlaceCase{"AtTheStartFacingTheFirstSegment", kCorner, 0, 70, 0, {0, 0, 0}, kYaw90, kCorner},
        PlaceCase{"HalfwayAlongTheFirstSegment", kCorner, 0, 70, 15, {1.5f, 0, 0}, kYaw90,
                  {{1.5f, 0, 0}, {3, 0, 0}, {3, 0, 4}}},
        PlaceCase{"OnTheSecondSegmentByLength", kCorner, 0, 70, 35, {3, 0, 0.5f}, kIdentity,
                  {{3, 0, 0.5f}, {3, 0, 4}}},
        PlaceCase{"RangeNotFromZero", kCorner, 100, 170, 135, {3, 0, 0.5f}, kIdentity, {{3, 0, 0.5f}, {3, 0, 4}}},
        // Standing on a segment's end leaves no direction: the identity rotation.
        PlaceCase{"AtTheEndWithTheIdentityRotation", kCorner, 0, 70, 70, {3, 0, 4}, kIdentity,
                  {{3, 0, 4}, {3, 0, 4}}},
        PlaceCase{"PastTheEndClampsToTheEnd", kCorner, 0, 70, 90, {3, 0, 4}, kIdentity, {{3, 0, 4}, {3, 0, 4}}},
        PlaceCase{"FacingTheFull3DDirection", {{0, 0, 0}, {0, 3, 4}}, 0, 10, 5, {0, 1.5f, 2},
                  engine::lookRotation({0, 3, 4}), {{0, 1.5f, 2}, {0, 3, 4}}},
        PlaceCase{"OpenEndStaysAtTheStart", kCorner, 0, CoursewareBehavior::kOpenEnd, 50, {0, 0, 0}, kYaw90, kCorner},
        // One point: nothing to place along; the character is not moved.
        PlaceCase{"OnePointLeavesTheCharacter", {{2, 0, 2}}, 0, 10, 5, {9, 0, 9}, kStartFacing, {{2, 0, 2}}},
        // Equal points where the frame falls: no 0 / 0, the rotation is kept.
        PlaceCase{"ZeroLengthSegmentKeepsTheRotation", {{1, 0, 1}, {1, 0, 1}, {4, 0, 1}}, 0, 10, 0, {1, 0, 1}, kStartFacing,
                  {{1, 0, 1}, {1, 0, 1}, {4, 0, 1}}},
        PlaceCase{"PathOfNoLengthKeepsTheRotation", {{1, 0, 1}, {1, 0, 1}}, 0, 10, 5, {1, 0, 1}, kStartFacing,
                  {{1, 0, 1}, {1, 0, 1}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CharacterMotionTest, ZeroLengthSegmentIsLoggedOnce) {
  auto dog = MakeAnimal();
  AnimalPathBehavior path(0, 10, dog.get());
  path.points = {{1, 0, 1}, {1, 0, 1}};
  path.PlaceAtFrame(0);
  // Frames 0 and 5 both fall on the segment without length, so logging on each placement would
  // count two.
  path.PlaceAtFrame(5);
  std::size_t warnings = 0;
  for (const auto& line : log.texts(core::LogLevel::Warning))
    if (line.find("zero-length segment") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

struct SpeedCase {
  std::string name;
  Points points;
  int start;
  int end;
  float speed;
};
std::ostream& operator<<(std::ostream& out, const SpeedCase& c) { return out << c.name; }

class PathSpeed : public CharacterMotionTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PathSpeed, CoversThePathInTheRangesSeconds) {
  const SpeedCase& c = GetParam();
  // Speed depends only on the points and the frame range, so an element id is enough and no
  // character is made.
  AnimalPathBehavior path(c.start, c.end, std::string("dog"));
  path.points = c.points;
  EXPECT_FLOAT_EQ(path.GetSpeed(), c.speed);
  // The new path is 100 units long, yet the speed stays the same. Points must therefore be set
  // before the first call to GetSpeed, as later changes do not reach it.
  path.points = {{0, 0, 0}, {100, 0, 0}};
  EXPECT_FLOAT_EQ(path.GetSpeed(), c.speed) << "computed once and kept";
}

INSTANTIATE_TEST_SUITE_P(Ranges, PathSpeed,
                         ::testing::Values(SpeedCase{"SevenUnitsInSevenSeconds", kCorner, 0, 70, 1.0f},
                                           SpeedCase{"RangeNotFromZero", kCorner, 10, 45, 2.0f},
                                           // Walked in no time.
                                           SpeedCase{"SingleFrameRange", kCorner, 5, 5, FLT_MAX},
                                           SpeedCase{"PathOfNoLength", {{1, 0, 1}, {1, 0, 1}}, 0, 10, FLT_MAX},
                                           SpeedCase{"OnePoint", {{1, 0, 1}}, 0, 10, FLT_MAX}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CharacterMotionTest, PathLengthSumsTheSegments) {
  AnimalPathBehavior path(0, 10, std::string("dog"));
  path.points = kCorner;
  EXPECT_FLOAT_EQ(path.GetPathLength(), 7.0f);
  // The length is summed anew on each call, unlike the speed, so changing the points takes effect
  // here. A single point has no segment and gives zero.
  path.points = {{1, 1, 1}};
  EXPECT_FLOAT_EQ(path.GetPathLength(), 0.0f);
}

// ---- refreshing a path ----

TEST_F(CharacterMotionTest, PlayingFromMidwayWalksTheRestInTheRemainingTime) {
  auto dog = MakeAnimal();
  AnimalPathBehavior path(0, 70, dog.get());
  path.points = kCorner;
  path.onFloor = false;
  path.Refresh(Play, 35);
  EXPECT_EQ(path.GetState(), BehaviorState::Play);
  ExpectNear(Pos(*dog), {3, 0, 0.5f}, "starts where frame 35 puts it");
  ASSERT_NE(dog->walkSequence, nullptr);
  // Kept to tell whether the later refresh leaves this walk running or replaces it with a new one.
  const tween::TweenPtr walk = dog->walkSequence;
  Seconds(1.0);
  path.Refresh(Play, 45);   // a later play refresh lets the walk go on
  EXPECT_EQ(dog->walkSequence, walk);
  ExpectNear(Pos(*dog), {3, 0, 1.5f}, "one unit a second");
  // Together with the first second this makes 3.4 s of the 3.5 s the walk needs, so the dog must
  // still be short of the end; the next 0.2 s take it past that time.
  Seconds(2.4);
  EXPECT_LT(Pos(*dog).z, 4.0f - 1e-3f);
  Seconds(0.2);
  ExpectNear(Pos(*dog), {3, 0, 4}, "arrives after 3.5 s");
  // A walk that has arrived clears itself, so a null walkSequence also means finished and not only
  // stopped.
  EXPECT_EQ(dog->walkSequence, nullptr);
}

TEST_F(CharacterMotionTest, SingleFrameRangeWalksInNoTime) {
  auto dog = MakeAnimal();
  AnimalPathBehavior path(5, 5, dog.get());
  path.points = kCorner;
  path.onFloor = false;
  path.Refresh(Play, 5);
  frames(3);
  ExpectNear(Pos(*dog), {3, 0, 4}, "at the last point");
}

struct EndCase {
  std::string name;
  Points points;
  glm::quat rotation;
};
std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }

class PathAfterItsRange : public CharacterMotionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PathAfterItsRange, HoldsTheCharacterAtTheEndFacingAlongTheLastSegment) {
  const EndCase& c = GetParam();
  auto dog = MakeAnimal({9, 0, 9}, kStartFacing);
  AnimalPathBehavior path(0, 70, dog.get());
  path.points = c.points;
  // Both kinds of refresh must give the same end pose. The first one already puts the dog at the
  // last point, so the Play pass also shows that repeating it changes nothing.
  for (RefreshState refresh : {Drag, Play}) {
    path.Refresh(refresh, 71);
    ExpectNear(Pos(*dog), c.points.back(), "at the last point");
    ExpectSameRotation(Rot(*dog), c.rotation, "rotation");
    EXPECT_EQ(path.GetState(), BehaviorState::Sleep);
  }
}

// Past its range the path faces along the last segment, while placing at exactly the last frame
// leaves no direction and gives identity. The case ending in (4, 3, 0) tells the two apart. Where
// the last segment has no length, or there is just one point, the earlier rotation stays.
INSTANTIATE_TEST_SUITE_P(
    Ends, PathAfterItsRange,
    ::testing::Values(EndCase{"AlongTheLastSegment", kCorner, kIdentity},
                      EndCase{"AlongTheLastSegmentIn3D", {{0, 0, 0}, {4, 3, 0}}, engine::lookRotation({4, 3, 0})},
                      EndCase{"LastSegmentOfNoLengthKeepsTheRotation", {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, kStartFacing},
                      EndCase{"OnePointKeepsTheRotation", {{2, 0, 2}}, kStartFacing}),
    [](const auto& info) { return info.param.name; });

TEST_F(CharacterMotionTest, JumpingPastTheEndWhileWalkingEndsTheWalk) {
  auto dog = MakeAnimal();
  AnimalPathBehavior path(0, 70, dog.get());
  path.points = kCorner;
  path.onFloor = false;
  path.Refresh(Play, 35);
  Seconds(0.5);
  path.Refresh(Drag, 71);
  EXPECT_EQ(dog->walkSequence, nullptr);
  // Time has to pass for a leftover walk to show: it had reached about (3, 0, 1) and would pull
  // the dog back from the end.
  Seconds(0.5);
  ExpectNear(Pos(*dog), {3, 0, 4}, "the walk does not carry it back");
}

TEST_F(CharacterMotionTest, DragPlacesAndTheNextPlayStartsTheWalk) {
  auto dog = MakeAnimal();
  AnimalPathBehavior path(0, 70, dog.get());
  path.points = kCorner;
  path.onFloor = false;
  path.Refresh(Drag, 35);
  EXPECT_EQ(path.GetState(), BehaviorState::Drag);
  EXPECT_EQ(dog->walkSequence, nullptr);
  ExpectNear(Pos(*dog), {3, 0, 0.5f}, "dragged");
  path.Refresh(Play, 35);
  EXPECT_NE(dog->walkSequence, nullptr);
  Seconds(1.0);
  // Frame 10 of 70 is one seventh of 7 units, so the dog lands at (1, 0, 0). Ending the walk comes
  // with the placement; otherwise the next frames would move it off again.
  path.Refresh(Drag, 10);   // a jump back places again and ends the walk
  EXPECT_EQ(dog->walkSequence, nullptr);
  ExpectNear(Pos(*dog), {1, 0, 0}, "dragged back");
}

TEST_F(CharacterMotionTest, PauseHoldsTheWalkAndStopEndsIt) {
  auto dog = MakeAnimal();
  AnimalPathBehavior path(0, 70, dog.get());
  path.points = kCorner;
  path.onFloor = false;
  path.Refresh(Play, 0);
  Seconds(1.0);
  ExpectNear(Pos(*dog), {1, 0, 0}, "walking");
  path.Pause();
  Seconds(1.0);
  ExpectNear(Pos(*dog), {1, 0, 0}, "paused");
  EXPECT_EQ(path.GetState(), BehaviorState::Play);
  path.Resume();
  Seconds(1.0);
  ExpectNear(Pos(*dog), {2, 0, 0}, "resumed");
  // Stop leaves the dog where it stands. Only a refresh past the range puts it at the last point.
  path.Stop(20);
  EXPECT_EQ(path.GetState(), BehaviorState::Sleep);
  EXPECT_EQ(dog->walkSequence, nullptr);
  Seconds(1.0);
  ExpectNear(Pos(*dog), {2, 0, 0}, "stopped");
}

// ---- attach pose ----

TEST_F(CharacterMotionTest, AttachPoseWithoutParentPlacesTheObjectInTheWorld) {
  auto cup = MakeProp("cup");
  engine::SceneObject& tray = eng().createObject("tray");
  tray.transform().setPosition({5, 5, 5});
  // The cup starts under a tray at (5, 5, 5). If the pose were written as a local one without
  // detaching it, the cup would end at (6, 7, 8) and not at (1, 2, 3).
  cup->GetSceneObject()->transform().setParent(&tray.transform(), false);
  AttachPoseBehavior pose(0, 10, cup.get());
  pose.position = {1, 2, 3};
  pose.rotation = kYaw90;
  pose.Refresh(Init, 0);
  EXPECT_EQ(cup->GetSceneObject()->transform().parent(), nullptr);
  ExpectNear(Pos(*cup), {1, 2, 3}, "world position");
  ExpectSameRotation(Rot(*cup), kYaw90, "world rotation");
  EXPECT_EQ(pose.GetState(), BehaviorState::NotLoaded);
  pose.Stop(11);
  EXPECT_EQ(pose.GetState(), BehaviorState::Sleep);
  // Moves the cup away so that the next refresh has something to correct. Frame 12 lies outside
  // the range of 0 to 10, and the pose is applied all the same without waking the behaviour from
  // Sleep.
  cup->SetPose({0, 0, 0}, kIdentity);
  pose.Refresh(Play, 12);
  ExpectNear(Pos(*cup), {1, 2, 3}, "applied at every refresh");
  EXPECT_EQ(pose.GetState(), BehaviorState::Sleep);
}

TEST_F(CharacterMotionTest, AttachPoseOnTheRightHandMakesItTheHeldObject) {
  auto girl = MakeGirl();
  auto cup = MakeProp("cup");
  AttachPoseBehavior pose(0, 10, cup.get());
  pose.parentId = "girl";
  pose.anchor = "RightHandAnchor";
  // The elements are passed in the order of GetElementIds, which for an attach pose is just the
  // parent. This must come before Refresh, which mounts on parentElement.
  pose.SetElements({girl.get()});
  EXPECT_EQ(pose.parentElement, girl.get());
  EXPECT_FALSE(girl->HasRightHandTarget());
  pose.Refresh(Play, 0);
  Seconds(0.3);   // the mount tweens onto the anchor
  EXPECT_TRUE(girl->HasRightHandTarget());
}

TEST_F(CharacterMotionTest, AttachPoseOnAParentThatIsNoHumanoidDoesNothing) {
  auto cup = MakeProp("cup");
  cup->SetPose({7, 0, 7}, kIdentity);
  auto box = MakeProp("box");
  PlainElement sound(std::string("sound"));
  // The box has an object but is no humanoid, so it is stored as the parent and then not mounted
  // on. The sound owns no object and the last entry is null; both leave parentElement null.
  for (CoursewareElement* parent : std::vector<CoursewareElement*>{box.get(), &sound, nullptr}) {
    AttachPoseBehavior pose(0, 10, cup.get());
    // A non-empty parent id keeps the behaviour in its mounted form even when no parent was found.
    // It does not fall back to the world pose, which would move the cup from (7, 0, 7) to the
    // default position at the origin.
    pose.parentId = "other";
    pose.SetElements({parent});
    EXPECT_EQ(pose.parentElement, parent == box.get() ? box.get() : nullptr);
    pose.Refresh(Play, 0);
    ExpectNear(Pos(*cup), {7, 0, 7}, "unmoved");
    EXPECT_EQ(cup->GetSceneObject()->transform().parent(), nullptr);
  }
}

}  // namespace
