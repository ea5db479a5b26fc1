// The NPC behaviours: the loop the timeline's NPC tick runs over an
// element's list (one action per tick, the idle tick, showing and hiding by
// frame range), and each action on real characters from a package (poses,
// animations, glides, walks, and picking up, putting down, handing over and
// placing props), including what an action does without the element, prop
// or receiver it needs. Frames are 1/30 s, so a tick of 0.1 s is 3 frames.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "CharacterPackages.h"
#include "CoursewareTestDoubles.h"
#include "content/TemplateInstance.h"
#include "courseware/CoursewareTimeline.h"
#include "courseware/behaviours/NpcBehavior.h"
#include "courseware/behaviours/NpcBehaviors.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "courseware/elements/PropsElement.h"
#include "framework/timers/Timer.h"
#include "framework/utils/StringExtension.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/EngineTest.h"
#include "world/ik/ElementActionIK.h"

namespace {

using nlohmann::json;
using cwtest::TestProp;

const glm::quat kIdentity{1, 0, 0, 0};
const glm::quat kFacingX = engine::angleAxis(90.0f, engine::kUp);
const glm::quat kStartFacing = engine::angleAxis(-135.0f, engine::kUp);   // a way no path here faces

// A character adopted from a package in memory, as loading would leave it
// (animator, IK for humanoids, the state descriptions read).
template <class Base>
class BuiltCharacter : public Base {
 public:
  explicit BuiltCharacter(std::string elementId) : Base(std::move(elementId)) {}
  void Adopt(engine::SceneObject& object) {
    this->SetSceneObject(&object);
    this->animator = object.getComponent<engine::Animator>();
    this->OnObjectBuilt();
    this->SetActive(false);   // showing again reads the state descriptions
    this->SetActive(true);
  }
};
using Girl = BuiltCharacter<HumanoidElement>;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

void ExpectSameRotation(glm::quat actual, glm::quat expected) {
  EXPECT_TRUE(engine::approximately(actual, expected))
      << "forward (" << (actual * engine::kForward).x << ", " << (actual * engine::kForward).y << ", "
      << (actual * engine::kForward).z << ")";
}

/// An NPC item of `type` for the element `elementId` with the action's own keys.
json Item(int type, const std::string& elementId, json keys) {
  keys["type"] = type;
  keys["elementId"] = elementId;
  return keys;
}

/// The factory's action for `item`, as its class (null when it made another or none).
template <class T>
std::unique_ptr<T> Make(const json& item) {
  std::unique_ptr<NpcBehavior> made = NpcBehavior::Create(item.at("type").get<int>(), item);
  if (!dynamic_cast<T*>(made.get())) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(made.release()));
}

class NpcBehaviorTest : public EngineTest {
 protected:
  std::unique_ptr<Girl> MakeGirl(const std::string& id, glm::vec3 at = glm::vec3(0.0f), glm::quat facing = kIdentity) {
    if (!m_girlPackage) {
      std::string bytes = CharacterPackages::humanoidPackage();
      auto opened = engine::ContentPackage::openMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
      EXPECT_TRUE(opened.ok()) << opened.error;
      m_girlPackage = opened.package;
    }
    auto girl = std::make_unique<Girl>(id);
    engine::SceneObject* object = TemplateInstance::Instantiate(*m_girlPackage, "girl");
    EXPECT_NE(object, nullptr);
    if (object) girl->Adopt(*object);
    girl->SetPose(at, facing);
    return girl;
  }
  /// A prop standing at `at`, as loading would leave it.
  std::unique_ptr<PropsElement> MakeProp(const std::string& id, glm::vec3 at = glm::vec3(0.0f)) {
    auto prop = std::make_unique<PropsElement>(id);
    prop->SetSceneObject(&eng().createObject(id));
    prop->GetSceneObject()->transform().setPosition(at);
    return prop;
  }
  /// An object element owned by `timeline` that loads at once, on its own object.
  TestProp* AddProp(CoursewareTimeline& timeline, const std::string& id) {
    auto prop = std::make_unique<TestProp>(id);
    prop->SetSceneObject(&eng().createObject(id));
    TestProp* raw = prop.get();
    timeline.elements.push_back(std::move(prop));
    return raw;
  }
  /// Loads the timeline's elements (which binds the NPC actions) and stops its NPC timer, so
  /// that the test ticks by hand.
  static void LoadAndTickByHand(CoursewareTimeline& timeline) {
    timeline.LoadElements(0);
    Timer::Cancel(timeline.npcTimer);
  }
  /// One tick of an action, after the 0.1 s of frames before it.
  void TickAfterFrames(NpcBehavior& npc) {
    frames(3);
    npc.Tick();
  }

  static engine::Transform& T(const ObjectElement& e) { return e.GetSceneObject()->transform(); }
  static bool OnAnchor(const ObjectElement& prop, engine::SceneObject* anchor) {
    return anchor && T(prop).parent() == &anchor->transform();
  }
  static bool Holding(const HumanoidElement& h) { return static_cast<bool>(h.GetActionIK()->DynamicEntity); }
  static bool IsStandIdle(const std::string& clip) { return clip == "stand_idle1" || clip == "stand_idle2"; }

  const json kLocalPose = {{"localPosition", "0.1,0,0"}, {"localEuler", "0,90,0"}};
  const glm::vec3 kMounted{0.165f, 0, 0};   // the local position 0.1 x 1.65 at scale 1

 private:
  std::shared_ptr<engine::ContentPackage> m_girlPackage;
};

// ---- the NPC tick over a list ----

// A glide of 3 ticks and a pose of 1 on one element, ticked without frames
// between (so the glide itself stands still and only Begin, End and Reset
// move the element): Begin in the first tick, End in tick D + 2, the next
// action in the tick after, and one tick without any action, in which the
// list is reset and snaps back to its first pose, before the loop begins again.
TEST_F(NpcBehaviorTest, TheNpcTickRunsAListOneActionAfterAnotherWithOneIdleTickPerLoop) {
  CoursewareTimeline timeline(json::parse(R"({"totalFrame": 100, "npcBehaviors": [
      {"type": 2, "elementId": "kid", "duration": 3, "positions": ["0,0,0", "3,0,0"],
       "rotations": ["0,0,0,1", "0,0.7071068,0,0.7071068"]},
      {"type": 4, "elementId": "kid", "duration": 1, "position": "5,0,5", "rotation": "0,180,0"}]})"));
  TestProp* kid = AddProp(timeline, "kid");
  LoadAndTickByHand(timeline);
  auto& list = (*timeline.GetNpcBehaviors())[0].second;
  ASSERT_EQ(list.size(), 2u);
  NpcBehavior& glide = *list[0];
  NpcBehavior& pose = *list[1];
  ASSERT_EQ(glide.GetElement(), kid);

  struct Step {
    float x;
    int glideCount, poseCount;
  };
  const Step steps[] = {
      {0, 0, -1}, {0, 1, -1}, {0, 2, -1}, {0, 3, -1},
      {3, 4, -1},             // tick 5 = D + 2: the glide's End puts the end pose
      {5, 4, 0},  {5, 4, 1},
      {5, 4, 2},              // tick 3 of the pose: its End (none of its own)
      {0, -1, -1},            // the idle tick: all reset, the first pose again
      {0, 0, -1},             // the loop begins again
  };
  int tick = 0;
  for (const Step& s : steps) {
    ++tick;
    timeline.TickNpcBehaviors();
    SCOPED_TRACE(tick);
    EXPECT_NEAR(T(*kid).position().x, s.x, 1e-4f);
    EXPECT_EQ(glide.tickCount, s.glideCount);
    EXPECT_EQ(pose.tickCount, s.poseCount);
    if (tick == 5) ExpectSameRotation(T(*kid).rotation(), engine::angleAxis(90.0f, engine::kUp));
    if (tick == 6) ExpectSameRotation(T(*kid).rotation(), engine::quatFromEuler({0, 180, 0}));
    if (tick == 9) ExpectSameRotation(T(*kid).rotation(), kIdentity);
  }
  EXPECT_TRUE(kid->GetSceneObject()->activeSelf());
}

// Three elements whose actions have a closed range, only a first frame, and
// neither: the element is shown while one of its actions is in range, and
// hidden with its actions reset otherwise; without "endFrame" an action
// runs to the largest frame there is.
TEST_F(NpcBehaviorTest, TheNpcTickShowsAnElementExactlyWhileOneOfItsActionsIsInRange) {
  CoursewareTimeline timeline(json::parse(R"({"totalFrame": 100, "npcBehaviors": [
      {"type": 4, "elementId": "kid", "frame": 10, "endFrame": 20, "duration": 5, "position": "1,0,0", "rotation": "0,0,0"},
      {"type": 4, "elementId": "dog", "frame": 30, "duration": 5, "position": "2,0,0", "rotation": "0,0,0"},
      {"type": 4, "elementId": "cat", "duration": 5, "position": "3,0,0", "rotation": "0,0,0"}]})"));
  TestProp* kid = AddProp(timeline, "kid");
  TestProp* dog = AddProp(timeline, "dog");
  TestProp* cat = AddProp(timeline, "cat");
  LoadAndTickByHand(timeline);
  auto& table = *timeline.GetNpcBehaviors();
  NpcBehavior& ofKid = *table[0].second[0];
  NpcBehavior& ofDog = *table[1].second[0];
  EXPECT_EQ(ofDog.endFrame, INT_MAX);
  EXPECT_EQ(table[2].second[0]->frame, 0);
  EXPECT_EQ(table[2].second[0]->endFrame, INT_MAX);

  struct Case {
    int frame;
    bool kid, dog, cat;   // shown
    int kidCount;         // the kid's action after the tick
  };
  const Case cases[] = {
      {0, false, false, true, -1},        {9, false, false, true, -1},
      {10, true, false, true, 0},         {20, true, false, true, 1},
      {21, false, false, true, -1},       // left its range: hidden and reset
      {12, true, false, true, 0},         // back in range: begins again
      {30, false, true, true, -1},        {1000000, false, true, true, -1},
      {INT_MAX, false, true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    timeline.SetCurrentFrame(c.frame);
    timeline.TickNpcBehaviors();
    EXPECT_EQ(kid->GetSceneObject()->activeSelf(), c.kid);
    EXPECT_EQ(dog->GetSceneObject()->activeSelf(), c.dog);
    EXPECT_EQ(cat->GetSceneObject()->activeSelf(), c.cat);
    EXPECT_EQ(ofKid.tickCount, c.kidCount);
  }
  EXPECT_GE(ofDog.tickCount, 0);
}

// ---- poses, animations and glides ----

TEST_F(NpcBehaviorTest, APoseTakesTheElementToTheTopOfTheSceneAndIsPutBackWhenReset) {
  auto girl = MakeGirl("ann");
  auto& stage = eng().createObject("stage");
  stage.transform().setPosition({10, 0, 0});
  T(*girl).setParent(&stage.transform(), false);
  auto pose = Make<NpcPoseBehavior>(Item(4, "ann", {{"duration", 5}, {"position", "1,0,2"}, {"rotation", "0,90,0"},
                                                   {"bodyAnim", "wave"}, {"faceAnim", "face_happy"}}));
  ASSERT_NE(pose, nullptr);
  pose->SetElement(girl.get());
  pose->Tick();
  EXPECT_EQ(T(*girl).parent(), nullptr);
  ExpectNear(T(*girl).position(), {1, 0, 2});
  ExpectSameRotation(T(*girl).rotation(), kFacingX);
  EXPECT_EQ(girl->currentBodyClip, "wave");
  EXPECT_EQ(girl->currentFaceClip, "face_happy");

  girl->SetPose({7, 0, 7}, kStartFacing);
  pose->Reset();
  EXPECT_TRUE(pose->IsNotBegun());
  ExpectNear(T(*girl).position(), {1, 0, 2});
  ExpectSameRotation(T(*girl).rotation(), kFacingX);

  // On an object that is no character the pose still applies; the animation is left out, logged once.
  auto box = MakeProp("box");
  auto onBox = Make<NpcPoseBehavior>(Item(4, "box", {{"position", "2,0,0"}, {"rotation", "0,0,0"}, {"bodyAnim", "wave"}}));
  onBox->SetElement(box.get());
  log.clear();
  onBox->Tick();
  onBox->Reset();
  ExpectNear(T(*box).position(), {2, 0, 0});
  EXPECT_EQ(log.texts(core::LogLevel::Warning).size(), 1u);
}

TEST_F(NpcBehaviorTest, AnAnimationActionSwitchesTheCharactersClips) {
  auto girl = MakeGirl("ann");
  auto animate = Make<NpcCharacterAnimationBehavior>(
      Item(3, "ann", {{"duration", 2}, {"bodyAnim", "sit_idle"}, {"faceAnim", "face_happy"}}));
  ASSERT_NE(animate, nullptr);
  animate->SetElement(girl.get());
  animate->Tick();
  EXPECT_EQ(girl->currentBodyClip, "sit_idle");
  EXPECT_EQ(girl->currentFaceClip, "face_happy");
  animate->Reset();   // no Reset of its own: the clips stay
  EXPECT_EQ(girl->currentBodyClip, "sit_idle");
}

// The glide runs on the clock over duration x 0.1 s; End puts the end pose
// and stops the glide; Reset goes back to the start pose, idling.
TEST_F(NpcBehaviorTest, AKeyframeMoveGlidesBetweenItsTwoPosesAndResetsToTheFirst) {
  auto girl = MakeGirl("ann");
  auto glide = Make<NpcKeyframeMoveBehavior>(Item(
      2, "ann", {{"duration", 4}, {"positions", {"0,0,0", "4,0,0", "9,9,9"}}, {"rotations", {"0,0,0,1", "0,0.7071068,0,0.7071068"}}}));
  ASSERT_NE(glide, nullptr);
  glide->SetElement(girl.get());
  girl->PlayAnimationsImmediately("wave", "");
  glide->Tick();
  ExpectNear(T(*girl).position(), {0, 0, 0});
  EXPECT_TRUE(IsStandIdle(girl->currentBodyClip)) << girl->currentBodyClip;
  frames(6);   // 0.2 s of 0.4
  ExpectNear(T(*girl).position(), {2, 0, 0}, 0.25f);
  while (!glide->IsFinished()) TickAfterFrames(*glide);
  EXPECT_EQ(glide->tickCount, 5);
  ExpectNear(T(*girl).position(), {4, 0, 0});
  ExpectSameRotation(T(*girl).rotation(), kFacingX);
  frames(6);
  ExpectNear(T(*girl).position(), {4, 0, 0});   // the third position is not used

  glide->Tick();   // a glide with frames left when it is reset
  frames(3);
  girl->PlayAnimationsImmediately("wave", "");
  glide->Reset();
  frames(6);
  ExpectNear(T(*girl).position(), {0, 0, 0});
  ExpectSameRotation(T(*girl).rotation(), kIdentity);
  EXPECT_TRUE(IsStandIdle(girl->currentBodyClip)) << girl->currentBodyClip;
}

// ---- walking a path ----

TEST_F(NpcBehaviorTest, APathActionWalksThePointsInItsTicksAndEndsOnTheLastFacingAlongIt) {
  auto girl = MakeGirl("ann", {5, 0, 5}, kStartFacing);
  auto walk = Make<NpcPathBehavior>(Item(41, "ann", {{"duration", 20}, {"onFloor", false}, {"bodyAnim", "walk"},
                                                     {"points", {"0,0,0", "2,0,0", "2,0,2"}}}));
  ASSERT_NE(walk, nullptr);
  walk->SetElement(girl.get());
  walk->Tick();
  ExpectNear(T(*girl).position(), {0, 0, 0});
  ExpectSameRotation(T(*girl).rotation(), kFacingX);
  EXPECT_EQ(girl->currentBodyClip, "walk");
  EXPECT_FLOAT_EQ(walk->speed, 2.0f);   // 4 units in 2 s
  frames(30);
  ExpectNear(T(*girl).position(), {2, 0, 0}, 0.1f);
  frames(33);
  ExpectNear(T(*girl).position(), {2, 0, 2}, 0.1f);
  while (!walk->IsFinished()) walk->Tick();
  ExpectNear(T(*girl).position(), {2, 0, 2});
  ExpectSameRotation(T(*girl).rotation(), kIdentity);   // along +Z
  EXPECT_TRUE(IsStandIdle(girl->currentBodyClip)) << girl->currentBodyClip;

  // Reset mid-walk stops it where it is; the speed is kept.
  walk->Reset();
  walk->Tick();
  frames(15);
  walk->Reset();
  const glm::vec3 stopped = T(*girl).position();
  frames(15);
  ExpectNear(T(*girl).position(), stopped);
  EXPECT_FLOAT_EQ(walk->speed, 2.0f);
}

// Paths the documents do not give: no ticks, a segment of no length to
// face along, a single point. None crashes or logs an error; where there is
// no direction the character keeps the way it faces.
TEST_F(NpcBehaviorTest, APathWithoutTimeOrDirectionStillEndsOnItsLastPoint) {
  struct Case {
    const char* name;
    int duration;
    std::vector<std::string> points;
    glm::vec3 start;                    // after the first tick
    glm::quat startFacing, endFacing;   // after the first tick, after the last
  };
  const Case cases[] = {
      {"no ticks", 0, {"0,0,0", "1,0,0"}, {0, 0, 0}, kFacingX, kFacingX},
      {"an instant one (Begin and End in one tick)", -1, {"0,0,0", "0,0,1"}, {0, 0, 1}, kIdentity, kIdentity},
      {"last segment of no length", 5, {"0,0,0", "1,0,0", "1,0,0"}, {0, 0, 0}, kFacingX, kFacingX},
      {"first segment of no length", 5, {"0,0,0", "0,0,0", "0,0,1"}, {0, 0, 0}, kStartFacing, kIdentity},
      {"one point", 5, {"4,0,4"}, {4, 0, 4}, kStartFacing, kStartFacing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto girl = MakeGirl("ann", {9, 0, 9}, kStartFacing);
    auto walk = Make<NpcPathBehavior>(Item(41, "ann", {{"duration", c.duration}, {"points", c.points}}));
    ASSERT_NE(walk, nullptr);
    walk->SetElement(girl.get());
    log.clear();
    walk->Tick();
    ExpectNear(T(*girl).position(), c.start);
    ExpectSameRotation(T(*girl).rotation(), c.startFacing);
    while (!walk->IsFinished()) TickAfterFrames(*walk);
    frames(60);   // the walk's turns done
    const glm::vec3 last = StringExtension::ToVector3(c.points.back());
    ExpectNear(T(*girl).position(), last);
    ExpectSameRotation(T(*girl).rotation(), c.endFacing);
    EXPECT_TRUE(log.texts(core::LogLevel::Error).empty());
  }
}

// ---- props ----

// At once: the right hand holds at the chest first and the prop is on its
// anchor at its final local place without a glide; the back needs no hand.
// A reset keeps the prop where the instant pick-up put it.
TEST_F(NpcBehaviorTest, AnInstantPickUpMountsThePropAtOnceTakingTheRightHandOnlyForItsAnchor) {
  for (const char* anchor : {"RightHandAnchor", "BackAnchor"}) {
    SCOPED_TRACE(anchor);
    const bool rightHand = std::string(anchor) == "RightHandAnchor";
    auto girl = MakeGirl("ann");
    auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
    json item = Item(51, "ann", kLocalPose);
    item.update({{"duration", -1}, {"propsId", "cup"}, {"position", "0.5,0.8,0.5"}, {"anchor", anchor}});
    auto pick = Make<NpcPickUpPropBehavior>(item);
    pick->SetElement(girl.get());
    pick->SetElements({cup.get()});
    pick->Tick();
    EXPECT_TRUE(pick->IsFinished()) << "Begin and End in its one tick";
    ElementActionIK& ik = *girl->GetActionIK();
    EXPECT_EQ(Holding(*girl), rightHand) << "the hand takes at once only for the right-hand anchor";
    EXPECT_TRUE(OnAnchor(*cup, rightHand ? ik.RightHand() : ik.Back()));
    ExpectNear(T(*cup).localPosition(), kMounted);
    EXPECT_EQ(ik.RightHandOrnament(), rightHand ? cup->GetSceneObject() : nullptr);
    pick->Reset();
    EXPECT_TRUE(OnAnchor(*cup, rightHand ? ik.RightHand() : ik.Back()));
  }
}

// Played: the hand reaches, and once it has arrived the prop glides onto
// the anchor over 0.2 s; a reset lets the prop go where it is and ends the hand action.
TEST_F(NpcBehaviorTest, APlayedPickUpMountsThePropOnceTheHandArrivesAndLetsItGoWhenReset) {
  auto girl = MakeGirl("ann");
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  json item = Item(51, "ann", kLocalPose);
  item.update({{"duration", 40}, {"propsId", "cup"}, {"position", "0.5,0.8,0.5"}, {"anchor", "RightHandAnchor"}});
  auto pick = Make<NpcPickUpPropBehavior>(item);
  pick->SetElement(girl.get());
  pick->SetElements({cup.get()});
  pick->Tick();
  EXPECT_TRUE(Holding(*girl)) << "reaching";
  EXPECT_EQ(T(*cup).parent(), nullptr);
  int ticks = 1;
  while (!girl->IsHandActionMidway() && ticks < 40) {
    TickAfterFrames(*pick);
    ++ticks;
    if (!girl->IsHandActionMidway()) {
      EXPECT_EQ(T(*cup).parent(), nullptr) << ticks;
    }
  }
  ASSERT_TRUE(girl->IsHandActionMidway());
  EXPECT_NEAR(ticks, 11, 2) << "the reach takes about 1 s";
  EXPECT_TRUE(OnAnchor(*cup, girl->GetActionIK()->RightHand()));
  frames(6);
  ExpectNear(T(*cup).localPosition(), kMounted);

  const glm::vec3 where = T(*cup).position();
  pick->Reset();
  EXPECT_EQ(T(*cup).parent(), nullptr);
  ExpectNear(T(*cup).position(), where);
  EXPECT_EQ(girl->GetActionIK()->RightHandOrnament(), nullptr);
  EXPECT_FALSE(Holding(*girl));
}

TEST_F(NpcBehaviorTest, APutDownCarriesTheHeldPropDownAndPlacesItUpright) {
  auto girl = MakeGirl("ann");
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  girl->TakeInstantly();
  girl->MountOrnament(cup->GetSceneObject(), "RightHandAnchor", {0.1f, 0, 0}, {0, 90, 0}, false);
  auto put = Make<NpcPutDownPropBehavior>(
      Item(52, "ann", {{"duration", 60}, {"handPosition", "0.6,0.6,0.6"}, {"placePosition", "0.6,0,0.6"}}));
  ASSERT_NE(put, nullptr);
  put->SetElement(girl.get());
  put->Tick();
  EXPECT_TRUE(OnAnchor(*cup, girl->GetActionIK()->RightHand())) << "carried in the hand";
  for (int i = 0; i < 60 && T(*cup).parent(); ++i) TickAfterFrames(*put);
  EXPECT_EQ(T(*cup).parent(), nullptr);
  ExpectNear(T(*cup).position(), {0.6f, 0, 0.6f});
  ExpectSameRotation(T(*cup).rotation(), kIdentity);
  EXPECT_FALSE(Holding(*girl));
  EXPECT_EQ(girl->GetActionIK()->RightHandOrnament(), nullptr);

  // With nothing in the hand there is nothing to place: the hand goes and comes back.
  const glm::vec3 placed = T(*cup).position();
  put->Reset();
  for (int i = 0; i < 30; ++i) TickAfterFrames(*put);
  ExpectNear(T(*cup).position(), placed);
}

// The giver holds the prop out, the receiver reaches once the giver's hand
// is there, and takes the prop once its own hand is; a reset makes the
// receiver let go and end its hand action, the phase staying where it was.
TEST_F(NpcBehaviorTest, AHandOverGoesThroughBothHandsAndTheReceiverLetsGoWhenReset) {
  auto ann = MakeGirl("ann");
  auto bob = MakeGirl("bob", {1.5f, 0, 0}, engine::angleAxis(-90.0f, engine::kUp));
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  ann->TakeInstantly();
  ann->MountOrnament(cup->GetSceneObject(), "RightHandAnchor", {0.1f, 0, 0}, {0, 90, 0}, false);
  frames(6);
  json item = Item(53, "ann", kLocalPose);
  item.update({{"duration", 100}, {"humanBId", "bob"}, {"handPosition", "0.75,1.2,0.6"}, {"anchor", "RightHandAnchor"}});
  auto give = Make<NpcHandOverPropBehavior>(item);
  ASSERT_NE(give, nullptr);
  give->SetElement(ann.get());
  give->SetElements({bob.get()});
  EXPECT_EQ(give->GetHumanB(), bob.get());

  give->Tick();
  EXPECT_EQ(give->phase, HandActionPhase::FirstHand);
  std::vector<HandActionPhase> seen{give->phase};
  for (int i = 0; i < 80 && give->phase != HandActionPhase::Done; ++i) {
    TickAfterFrames(*give);
    if (give->phase != seen.back()) seen.push_back(give->phase);
  }
  EXPECT_EQ(seen, (std::vector<HandActionPhase>{HandActionPhase::FirstHand, HandActionPhase::SecondHand,
                                                HandActionPhase::Done}));
  EXPECT_EQ(ann->GetActionIK()->RightHandOrnament(), nullptr);
  EXPECT_EQ(bob->GetActionIK()->RightHandOrnament(), cup->GetSceneObject());
  EXPECT_TRUE(OnAnchor(*cup, bob->GetActionIK()->RightHand()));
  frames(6);
  ExpectNear(T(*cup).localPosition(), kMounted);

  give->Reset();
  EXPECT_EQ(give->phase, HandActionPhase::Done);
  EXPECT_EQ(bob->GetActionIK()->RightHandOrnament(), nullptr);
  EXPECT_EQ(T(*cup).parent(), nullptr);
  EXPECT_FALSE(Holding(*bob));
}

TEST_F(NpcBehaviorTest, APlaceActionPosesItsPropAndPutsItBackWhenReset) {
  auto kid = MakeProp("kid");
  auto cup = MakeProp("cup", {9, 9, 9});
  auto place = Make<NpcPlacePropBehavior>(
      Item(81, "kid", {{"duration", 3}, {"propsId", "cup"}, {"position", "1,0.5,2"}, {"euler", "0,90,0"}}));
  ASSERT_NE(place, nullptr);
  place->SetElement(kid.get());
  place->SetElements({cup.get()});
  place->Tick();
  ExpectNear(T(*cup).position(), {1, 0.5f, 2});
  ExpectSameRotation(T(*cup).rotation(), kFacingX);
  ExpectNear(T(*kid).position(), {0, 0, 0});
  cup->SetPose({9, 9, 9}, kIdentity);
  place->Reset();
  ExpectNear(T(*cup).position(), {1, 0.5f, 2});
}

// ---- what is missing ----

// Actions whose element, prop or receiver is missing or of another class
// run their ticks, reset and run again without moving anything, each
// logging once what it lacks.
TEST_F(NpcBehaviorTest, AnActionWithoutWhatItNeedsDoesNothingAndSaysSoOnce) {
  auto girl = MakeGirl("ann");
  auto other = MakeGirl("bob", {2, 0, 0});
  auto cup = MakeProp("cup", {0.5f, 0.8f, 0.5f});
  auto box = MakeProp("box", {3, 0, 0});
  ObjectElement* const noElement = nullptr;
  json pick = kLocalPose;
  pick.update({{"duration", 20}, {"propsId", "cup"}, {"position", "0.5,0.8,0.5"}, {"anchor", "RightHandAnchor"}});
  json give = kLocalPose;
  give.update({{"duration", 20}, {"humanBId", "bob"}, {"handPosition", "1,1,0"}, {"anchor", "RightHandAnchor"}});
  struct Case {
    const char* name;
    json item;
    ObjectElement* element;
    std::vector<CoursewareElement*> bound;
    const char* lacks;   // part of the one warning; null: silent
  };
  const std::vector<Case> cases = {
      {"animation of a prop", Item(3, "box", {{"duration", 2}, {"bodyAnim", "wave"}}), box.get(), {}, "no character"},
      {"path of a prop", Item(41, "box", {{"duration", 5}, {"points", {"0,0,0", "1,0,0"}}}), box.get(), {}, "no character"},
      {"pick-up by a prop", Item(51, "box", pick), box.get(), {cup.get()}, "no humanoid"},
      {"pick-up of nothing", Item(51, "ann", pick), girl.get(), {nullptr}, "no prop"},
      {"pick-up of a character", Item(51, "ann", pick), girl.get(), {other.get()}, "no prop"},
      {"put-down by a prop", Item(52, "box", {{"duration", 5}, {"handPosition", "1,1,1"}, {"placePosition", "1,0,1"}}),
       box.get(), {}, "no humanoid"},
      {"hand-over by a prop", Item(53, "box", give), box.get(), {other.get()}, "no humanoid giver"},
      {"hand-over to a prop", Item(53, "ann", give), girl.get(), {box.get()}, "no humanoid receiver"},
      {"place of nothing", Item(81, "ann", {{"duration", 2}, {"position", "1,1,1"}, {"euler", "0,0,0"}}), girl.get(),
       {nullptr}, "no prop"},
      {"pose without an element", Item(4, "x", {{"duration", 2}, {"position", "1,1,1"}, {"rotation", "0,0,0"}}),
       noElement, {}, nullptr},
      {"glide without an element",
       Item(2, "x", {{"duration", 2}, {"positions", {"0,0,0", "1,0,0"}}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}),
       noElement, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto npc = NpcBehavior::Create(c.item.at("type").get<int>(), c.item);
    ASSERT_NE(npc, nullptr);
    npc->SetElement(c.element);
    if (auto* multi = dynamic_cast<IMultiElementBehavior*>(npc.get())) multi->SetElements(c.bound);
    log.clear();
    for (int loop = 0; loop < 2; ++loop) {
      while (!npc->IsFinished()) TickAfterFrames(*npc);
      npc->Reset();
    }
    const auto warnings = log.texts(core::LogLevel::Warning);
    if (c.lacks) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(c.lacks), std::string::npos) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    ExpectNear(T(*girl).position(), {0, 0, 0});
    ExpectNear(T(*box).position(), {3, 0, 0});
    ExpectNear(T(*cup).position(), {0.5f, 0.8f, 0.5f});
    EXPECT_EQ(T(*cup).parent(), nullptr);
    EXPECT_FALSE(Holding(*girl));
    EXPECT_FALSE(Holding(*other));
  }
}

// ---- reading the items ----

TEST_F(NpcBehaviorTest, TheFactoryMakesEachTypeFromItsItemAndNothingForOtherCodes) {
  const json pick = Item(51, "ann", {{"duration", "-1"}, {"frame", 4}, {"endFrame", "9"}, {"propsId", "cup"},
                                     {"position", "1,2,3"}, {"anchor", "BackAnchor"}, {"localPosition", "0.1,0,0"},
                                     {"localEuler", "0,90,0"}});
  auto p = Make<NpcPickUpPropBehavior>(pick);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->duration, -1);
  EXPECT_EQ(p->frame, 4);
  EXPECT_EQ(p->endFrame, 9);
  EXPECT_EQ(p->GetElementId(), "ann");
  EXPECT_TRUE(p->IsNotBegun());
  EXPECT_EQ(p->GetElementIds(), std::vector<std::string>{"cup"});
  EXPECT_EQ(p->GetPropId(), "cup");
  ExpectNear(p->position, {1, 2, 3});
  EXPECT_EQ(p->anchor, "BackAnchor");
  ExpectNear(p->localEuler, {0, 90, 0});

  const json give = Item(53, "ann", {{"humanBId", "bob"}, {"handPosition", "1,1,0"}, {"localPosition", "0,0,0"},
                                     {"localEuler", "0,0,0"}});
  auto g = Make<NpcHandOverPropBehavior>(give);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetElementIds(), std::vector<std::string>{"bob"});
  EXPECT_EQ(g->anchor, "");
  EXPECT_EQ(g->duration, 0);
  EXPECT_EQ(g->endFrame, INT_MAX);

  const json walk = Item(41, "ann", {{"points", {"0,0,0", "1,0,0"}}});
  auto w = Make<NpcPathBehavior>(walk);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->onFloor);
  EXPECT_EQ(w->speed, 0.0f);
  EXPECT_EQ(w->bodyAnim, "");

  struct Code {
    int type;
    json item;
  };
  const Code codes[] = {
      {2, Item(2, "a", {{"positions", {"0,0,0", "1,0,0"}}, {"rotations", {"0,0,0,1", "0,0,0,1"}}})},
      {3, Item(3, "a", {})},
      {4, Item(4, "a", {{"position", "0,0,0"}, {"rotation", "0,0,0"}})},
      {41, walk},
      {51, pick},
      {52, Item(52, "a", {{"handPosition", "0,0,0"}, {"placePosition", "0,0,0"}})},
      {53, give},
      {81, Item(81, "a", {{"position", "0,0,0"}, {"euler", "0,0,0"}})},
  };
  for (const Code& c : codes) {
    auto made = NpcBehavior::Create(c.type, c.item);
    ASSERT_NE(made, nullptr) << c.type;
    EXPECT_EQ(made->GetBehaviorType(), c.type);
  }
  for (int other : {0, 1, 5, 11, 42, 54, 80, 99}) EXPECT_EQ(NpcBehavior::Create(other, pick), nullptr) << other;
}

// An item without a key its action needs cannot be played: the factory
// logs what it lacks and makes nothing, so the timeline leaves it out.
TEST_F(NpcBehaviorTest, AnItemLackingWhatItsActionNeedsGivesNoActionAndALogLine) {
  struct Case {
    int type;
    json item;
    const char* lacks;
  };
  const Case cases[] = {
      {2, Item(2, "a", {{"rotations", {"0,0,0,1", "0,0,0,1"}}}), "\"positions\""},
      {2, Item(2, "a", {{"positions", {"0,0,0"}}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}), "two positions"},
      {2, Item(2, "a", {{"positions", "0,0,0"}, {"rotations", {"0,0,0,1", "0,0,0,1"}}}), "as an array"},
      {4, Item(4, "a", {{"position", "0,0,0"}}), "\"rotation\""},
      {41, Item(41, "a", {{"duration", 5}}), "\"points\""},
      {41, Item(41, "a", {{"points", json::array()}}), "no points"},
      {51, Item(51, "a", {{"position", "0,0,0"}, {"localPosition", "0,0,0"}}), "\"localEuler\""},
      {52, Item(52, "a", {{"handPosition", "0,0,0"}}), "\"placePosition\""},
      {53, Item(53, "a", {{"localPosition", "0,0,0"}, {"localEuler", "0,0,0"}}), "\"handPosition\""},
      {81, Item(81, "a", {{"position", "0,0,0"}}), "\"euler\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lacks);
    log.clear();
    EXPECT_EQ(NpcBehavior::Create(c.type, c.item), nullptr);
    const auto errors = log.texts(core::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.lacks), std::string::npos) << errors[0];
  }

  // In a document the item is left out and the rest of its element's list is kept.
  CoursewareTimeline timeline(json::parse(R"({"npcBehaviors": [
      {"type": 4, "elementId": "kid", "position": "1,0,0"},
      {"type": 3, "elementId": "kid", "bodyAnim": "wave"}]})"));
  ASSERT_NE(timeline.GetNpcBehaviors(), nullptr);
  const auto& list = (*timeline.GetNpcBehaviors())[0].second;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->GetBehaviorType(), 3);
}

}  // namespace
