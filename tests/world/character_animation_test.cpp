// The character animation components: a bone figure's callback comes at the
// next frame's check and never once its holder has left the stage; the card
// monster's flip-book shows its pictures by engine frame from the set of
// the word's class, on a material of its own; the wandering panel
// strolls where the seeded generator says; the talking bubble keeps a click
// to itself.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/utils/UtilsText.h"
#include "platform/engine/Armature.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIPanel.h"
#include "support/EngineTest.h"
#include "support/UITree.h"
#include "ui/ViewCom/UI_DialoguePop.h"
#include "world/characters/CharcterTalk.h"
#include "world/characters/DragonBoneAniBase.h"
#include "world/characters/FrameAniMono.h"
#include "world/characters/SpriteMono.h"

namespace {

// Builds a scene object with two animations: one stores a play count of 0, the other stores none
// and lasts 0.75 seconds. The tests rely on both the stored count and the short length.
engine::SceneObject& figure(engine::Engine& eng) {
  auto& o = eng.createObject("Figure");
  auto data = engine::ArmatureData::fromJson(nlohmann::json::parse(
      R"({"animations": [{"name": "飞", "duration": 1.0, "playTimes": 0}, {"name": "说话", "duration": 0.75}]})"));
  o.addComponent<engine::Armature>().setData(data);
  return o;
}

// Compares the straight-line distance, not each axis by itself, and a distance of exactly eps
// counts as not near.
bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::distance(a, b) < eps; }

class DragonBoneAniBaseTest : public EngineTest {};

TEST_F(DragonBoneAniBaseTest, HostsTheFigureInItsHolderWhereTheFiguresWereAuthored) {
  auto& holder = addUIObject<gui::UIGraph>(0, 0, 100, 100);
  engine::SceneObject& object = figure(eng());
  // The object is moved and turned first, so the checks below can only pass if the constructor
  // itself sets position, rotation and scale.
  object.transform().setPosition({5, 6, 7});
  object.transform().setEulerAngles({0, 90, 0});
  DragonBoneAniBase bones(&holder, &object);
  EXPECT_EQ(holder.nativeObject(), &object);
  EXPECT_TRUE(near(object.transform().position(), {0, 0, -1142}));
  EXPECT_TRUE(near(object.transform().localScale(), {100, 100, 100}));
  EXPECT_TRUE(near(object.transform().eulerAngles(), {0, 0, 0}));
  EXPECT_EQ(bones.Armature(), object.getComponent<engine::Armature>());
  ASSERT_NE(bones.Animation(), nullptr);
  EXPECT_TRUE(bones.Animation()->play("飞", -1));
  EXPECT_EQ(bones.Animation()->playTimes(), 0) << "-1 takes the stored count";

  bones.SetSize({2, 3, 4});
  EXPECT_TRUE(near(object.transform().localScale(), {2, 3, 4}));

  holder.dispose();
  // The figure is looked up as gone after one frame. From then on Animation() and Armature() give
  // null, and SetSize and PlayAnimationToCallback must cope with having no figure.
  frames(1);
  EXPECT_EQ(bones.Animation(), nullptr) << "the holder takes the figure with it";
  EXPECT_EQ(bones.Armature(), nullptr);
  bones.SetSize({1, 1, 1});   // nothing left to scale
  bones.PlayAnimationToCallback("说话", [] {});
  frames(2);
}

// The callback is tied to a check at the next frame that compares animation names, not to the end
// of the play. Callers must not take it as a sign that the animation has finished.
TEST_F(DragonBoneAniBaseTest, TheCallbackRunsOnceAtTheNextFramesCheckLongBeforeThePlayEnds) {
  auto& holder = addUIObject<gui::UIGraph>(0, 0, 100, 100);
  DragonBoneAniBase bones(&holder, &figure(eng()));
  frames(3);
  int calls = 0;
  bones.PlayAnimationToCallback("说话", [&calls] { ++calls; });
  EXPECT_EQ(calls, 0) << "never inside the call";
  EXPECT_EQ(bones.Animation()->lastAnimationName(), "说话") << "the started name is set at once";
  EXPECT_EQ(bones.Animation()->playTimes(), 1) << "played once";
  EXPECT_EQ(bones.CurrentName, "说话");
  frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(bones.Animation()->isPlaying()) << "the 0.75 s play is still running";
  // Sixty frames run well past the end of the 0.75 s play, so a second call at its end would be
  // caught here.
  frames(60);
  EXPECT_EQ(calls, 1) << "forgotten once run";

  // Without a callback the animation plays and nothing is invoked.
  bones.PlayAnimationToCallback("飞", nullptr);
  EXPECT_EQ(bones.Animation()->lastAnimationName(), "飞");
  frames(2);
  EXPECT_EQ(calls, 1);

  // Another animation started after the request: the names differ, so the
  // callback waits until the awaited one is the last started again.
  bones.PlayAnimationToCallback("说话", [&calls] { ++calls; });
  bones.Animation()->play("飞");
  frames(5);
  EXPECT_EQ(calls, 1);
  // The check compares the last started name with the awaited one, so any start of that name
  // releases the callback, even one made directly on the animation as here.
  bones.Animation()->play("说话");
  frames(1);
  EXPECT_EQ(calls, 2);
}

// The finished callback must be cleared before it is run, not after: clearing it afterwards would
// wipe out the request made inside it. The new request then waits for the next frame's check and
// does not run in the same one.
TEST_F(DragonBoneAniBaseTest, ACallbackThatAsksForTheNextCallbackKeepsIt) {
  auto& holder = addUIObject<gui::UIGraph>(0, 0, 100, 100);
  DragonBoneAniBase bones(&holder, &figure(eng()));
  std::vector<std::string> order;
  bones.PlayAnimationToCallback("说话", [&] {
    order.push_back("说话");
    bones.PlayAnimationToCallback("飞", [&] { order.push_back("飞"); });
  });
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"说话"}));
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"说话", "飞"}));
}

TEST_F(DragonBoneAniBaseTest, AFigureFreedByItsOwnCallbackLeavesNothingBehind) {
  auto& holder = addUIObject<gui::UIGraph>(0, 0, 100, 100);
  auto bones = std::make_unique<DragonBoneAniBase>(&holder, &figure(eng()));
  bool called = false;
  // The callback destroys the very object that is calling it. After the call that object may not
  // touch its members, and the function being run must not be stored solely inside it.
  bones->PlayAnimationToCallback("说话", [&] {
    called = true;
    bones.reset();
  });
  frames(3);
  EXPECT_TRUE(called);
  EXPECT_EQ(bones, nullptr);
  holder.dispose();   // no handler of the freed figure is left on the holder
  frames(1);
}

// However the holder leaves the stage before the next frame, the pending
// callback never runs, not even once the holder is back.
TEST_F(DragonBoneAniBaseTest, AHolderThatLeftTheStageNeverRunsAPendingCallback) {
  // In the second way the holder stays a child of its parent and only the parent leaves, so the
  // figure must react to leaving the stage and not just to losing its parent.
  enum class Way { RemovedFromParent, ParentRemoved, Disposed };
  struct Case {
    const char* name;
    Way way;
  };
  const Case cases[] = {{"taken out of its parent", Way::RemovedFromParent},
                        {"its parent taken off the stage", Way::ParentRemoved},
                        {"disposed", Way::Disposed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& parent = addUIObject(0, 0, 200, 200);
    auto& holder = addUIObject<gui::UIGraph>(0, 0, 100, 100, &parent);
    DragonBoneAniBase bones(&holder, &figure(eng()));
    int calls = 0;
    bones.PlayAnimationToCallback("说话", [&calls] { ++calls; });
    switch (c.way) {
      case Way::RemovedFromParent: holder.removeFromParent(); break;
      case Way::ParentRemoved: parent.removeFromParent(); break;
      case Way::Disposed: holder.dispose(); break;
    }
    frames(3);
    EXPECT_EQ(calls, 0);
    // The timer is cancelled, not merely skipped while the holder is away, which is why a later
    // return to the stage cannot wake it.
    EXPECT_TRUE(bones.timer->isCancelled());
    // Even a fresh request after the return gets no callback, because the cancelled timer is not
    // started again. A holder that comes back needs a new DragonBoneAniBase if callbacks are
    // wanted.
    if (c.way == Way::RemovedFromParent) {
      parent.addChild(holder);
      bones.PlayAnimationToCallback("说话", [&calls] { ++calls; });
      frames(3);
      EXPECT_EQ(calls, 0) << "the check does not come back with the holder";
    }
    if (c.way == Way::ParentRemoved) gui::UIRoot::inst().addChild(parent);
    // bones lives until the end of the loop body, so its destructor runs after its holder has been
    // disposed of and has to tolerate that.
    parent.dispose();
    frames(1);
  }
}

class FrameAniMonoTest : public EngineTest {
 protected:
  static std::shared_ptr<engine::Texture> picture(const std::string& name) {
    auto t = std::make_shared<engine::Texture>();
    t->name = name;
    return t;
  }
  // Each picture is named by prefix and position, so pictures("p", 3) gives p0, p1 and p2, and a
  // test can tell by name which one is shown.
  static FrameAniMono::Textures pictures(const std::string& prefix, int count) {
    FrameAniMono::Textures out;
    for (int i = 0; i < count; ++i) out.push_back(picture(prefix + std::to_string(i)));
    return out;
  }
  // The monster's picture mesh, sharing `shared` with whatever else uses it.
  FrameAniMono& monster(const std::shared_ptr<engine::Material>& shared = std::make_shared<engine::Material>("Standard")) {
    // The renderer and its material go on before FrameAniMono, which takes its copy as it is
    // added: the tests read flip.material without running a frame first. In the other order it
    // would find nothing to copy.
    auto& o = eng().createObject("Monster");
    o.addComponent<engine::MeshRenderer>().materials().push_back(shared);
    return o.addComponent<FrameAniMono>();
  }
  // Gives an empty string while no picture has been set. It needs a material, so it is not for a
  // monster without a renderer.
  static std::string shown(const FrameAniMono& flip) {
    return flip.material->mainTexture ? flip.material->mainTexture->name : "";
  }
};

TEST_F(FrameAniMonoTest, DrawsOnItsOwnCopyOfTheMaterialWithTheCutoutShader) {
  // Registered before the monster is made, so that the shader's name can be resolved to a shader
  // object when the component sets up its material.
  engine::Shader::registerShader(FrameAniMono::ShaderName);
  auto shared = std::make_shared<engine::Material>("Standard");
  FrameAniMono& flip = monster(shared);
  auto* renderer = flip.sceneObject().getComponent<engine::Renderer>();
  ASSERT_NE(flip.material, nullptr);
  EXPECT_NE(flip.material, shared);
  EXPECT_EQ(renderer->materials()[0], flip.material);
  EXPECT_EQ(flip.material->shaderName, "Unlit/Mobile-Transparent Cutout-Double");
  ASSERT_NE(flip.material->shader, nullptr);
  EXPECT_EQ(flip.material->shader->name(), "Unlit/Mobile-Transparent Cutout-Double");
  EXPECT_FLOAT_EQ(flip.material->getFloat("_Cutoff"), 0.0001f);

  flip.Card_n = pictures("n", 2);
  flip.SetData(PartOfSpeechType::n);
  frames(1);
  EXPECT_EQ(shown(flip), "n0");
  EXPECT_EQ(shared->shaderName, "Standard") << "whoever shares the original never sees the change";
  // The cutoff and the picture are written to the copy alone. Writing them to the shared material
  // would change everything else drawn with it.
  EXPECT_FALSE(shared->hasFloat("_Cutoff"));
  EXPECT_EQ(shared->mainTexture, nullptr);

  // Without a renderer there is nothing to draw on; the frames still count.
  auto& bare = eng().createObject("Bare").addComponent<FrameAniMono>();
  EXPECT_EQ(bare.material, nullptr);
  bare.Card_v = pictures("v", 1);
  bare.SetData(PartOfSpeechType::v);
  frames(2);
  // The count follows the chosen set and the frames run, not the drawing, so it reaches 2 without
  // any material.
  EXPECT_EQ(bare.AmountFrame, 2);
}

TEST_F(FrameAniMonoTest, ThreePicturesFiveFramesEachFromSetData) {
  FrameAniMono& flip = monster();
  flip.Card_n = pictures("p", 3);
  frames(4);   // frames before SetData do not count
  flip.SetData(PartOfSpeechType::n);
  // The picture shown after each engine frame since SetData (frame 0 first).
  const char* expected[] = {"p0", "p0", "p0", "p0", "p0", "p1", "p1", "p1", "p1", "p1",
                            "p2", "p2", "p2", "p2", "p2", "p0", "p0", "p0", "p0", "p0", "p1"};
  // The picture's index is the frame divided by 5, modulo the 3 pictures. Frame 14 gives 2, so p2;
  // frame 15 gives 3 and wraps to p0; frame 20 gives 4, so p1.
  for (int frame = 0; frame < static_cast<int>(std::size(expected)); ++frame) {
    frames(1);
    EXPECT_EQ(shown(flip), expected[frame]) << "frame " << frame;
  }
  // The count goes up after the picture is chosen: the last frame checked was number 20, and the
  // count now stands at 21.
  EXPECT_EQ(flip.AmountFrame, 21);

  // SetData starts the set over at its first picture.
  frames(2);
  flip.SetData(PartOfSpeechType::n);
  // Both values are back to zero as soon as SetData returns, before any frame runs. Choosing the
  // same set again therefore restarts it instead of carrying on.
  EXPECT_EQ(flip.CurIndex, 0);
  EXPECT_EQ(flip.AmountFrame, 0);
  frames(1);
  EXPECT_EQ(shown(flip), "p0");

  // The count starts over below the largest int instead of overflowing.
  flip.AmountFrame = INT_MAX - 1;
  // One more step would make the count INT_MAX, and it goes to 0 instead. The count so never holds
  // INT_MAX, and adding one to it cannot overflow.
  frames(1);
  EXPECT_EQ(flip.AmountFrame, 0);
  frames(1);
  EXPECT_EQ(flip.AmountFrame, 1);
}

// Five classes have a set of their own and the rest tried here fall back to Card_other. vt is
// among those: it does not share the pictures of v.
TEST_F(FrameAniMonoTest, SetDataChoosesTheSetOfThePartOfSpeech) {
  struct Case {
    PartOfSpeechType pos;
    const char* set;
  };
  const Case cases[] = {{PartOfSpeechType::n, "n"},         {PartOfSpeechType::v, "v"},
                        {PartOfSpeechType::adj, "adj"},     {PartOfSpeechType::ad, "adv"},
                        {PartOfSpeechType::group, "group"}, {PartOfSpeechType::vt, "other"},
                        {PartOfSpeechType::none, "other"},  {PartOfSpeechType::prep, "other"}};
  FrameAniMono& flip = monster();
  flip.Card_n = pictures("n", 1);
  flip.Card_v = pictures("v", 1);
  flip.Card_adj = pictures("adj", 1);
  flip.Card_adv = pictures("adv", 1);
  flip.Card_group = pictures("group", 1);
  flip.Card_other = pictures("other", 1);
  // All the cases run on one monster, so each SetData must also replace the set left by the case
  // before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pos));
    flip.SetData(c.pos);
    frames(1);
    EXPECT_EQ(shown(flip), std::string(c.set) + "0");
  }
}

TEST_F(FrameAniMonoTest, AnEmptySetShowsNothingAndCountsNoFrames) {
  FrameAniMono& flip = monster();
  // With no set chosen the set in use is empty, and the frame step must leave early: its picture
  // index is taken modulo the number of pictures, which would be zero.
  frames(3);
  EXPECT_TRUE(flip.CurTextures().empty()) << "nothing before SetData";
  EXPECT_EQ(flip.AmountFrame, 0);
  EXPECT_EQ(flip.material->mainTexture, nullptr);

  flip.Card_n = pictures("n", 2);
  flip.SetData(PartOfSpeechType::n);
  frames(3);
  flip.SetData(PartOfSpeechType::v);   // never filled
  frames(7);
  // Choosing the set had reset the count, and an empty set adds nothing to it, so it is still 0
  // after seven frames. The material keeps its last picture because nothing replaces it.
  EXPECT_EQ(flip.AmountFrame, 0);
  EXPECT_EQ(flip.CurIndex, 0);
  EXPECT_EQ(shown(flip), "n0") << "the last picture stays";

  // A set filled after it was chosen is the one shown: the choice names the set.
  flip.Card_v = pictures("v", 1);
  frames(1);
  EXPECT_EQ(shown(flip), "v0");
  EXPECT_EQ(flip.AmountFrame, 1);

  flip.Play(FrameAniMono::ATK);
  flip.Play(FrameAniMono::IDLE);
  EXPECT_EQ(flip.AmountFrame, 1) << "the attack and idle cues change nothing";
}

class SpriteMonoTest : public EngineTest {};

// Predicts the strolls by drawing from the same seeded generator as the component. This holds only
// while the component draws x as an integer and then z as a float, and nothing else draws from the
// generator in between.
TEST_F(SpriteMonoTest, StrollsEverySixSecondsWhereTheSeededGeneratorSays) {
  auto& cameraObject = eng().createObject("Main Camera");
  cameraObject.setTag("MainCamera");
  auto& camera = cameraObject.addComponent<engine::Camera>();
  auto& holder = eng().createObject("SpritePanel");
  auto& panel = holder.addComponent<gui::UIPanel>();
  auto& sprite = eng().createObject("Sprite");
  sprite.transform().setLocalPosition({0, 0, 0});
  auto& wander = holder.addComponent<SpriteMono>();
  wander.UIPanel = &panel;
  wander.Sprite = &sprite;

  // The same seed gives the strolls' spots: x then z for each.
  Utils::seedRandom(2024);
  std::vector<glm::vec3> spots;
  for (int i = 0; i < 2; ++i) {
    // The integer range leaves out its upper end, so x is one of -2, -1, 0 and 1. The float z runs
    // from -3 up to but not including -0.6.
    const int x = Utils::getRandom(-2, 2);
    const float z = Utils::getRandom(-3.0f, -0.6f);
    ASSERT_GE(x, -2);
    ASSERT_LE(x, 1);
    ASSERT_GE(z, -3.0f);
    ASSERT_LT(z, -0.6f);
    spots.emplace_back(static_cast<float>(x), 0.0f, z);
  }
  // Seeded again because the draws above have moved the generator on. Without this the component
  // would get the third and fourth spots.
  Utils::seedRandom(2024);

  frames(1);
  EXPECT_EQ(panel.renderCamera(), &camera) << "the panel renders with the main camera";
  ASSERT_TRUE(eng().runUntil([] { return engine::Time::time() >= 5.9; }));
  EXPECT_TRUE(near(sprite.transform().localPosition(), {0, 0, 0})) << "no stroll before 6 s";

  glm::vec3 from{0, 0, 0};
  double due = 6.0;
  for (const glm::vec3& spot : spots) {
    // Half a second a unit. Two spots are at most 3 units apart in x and 2.4 in z, about 3.84 in
    // all, so a stroll takes under 2 seconds and ends well before the next one is due.
    const double seconds = glm::distance(from, spot) * 0.5;
    // Halfway through, the figure must be away from both ends. Another seed has to give spots far
    // enough apart for that, since each check needs more than 0.05 units of distance.
    ASSERT_TRUE(eng().runUntil([&] { return engine::Time::time() >= due + seconds / 2; }));
    const glm::vec3 midway = sprite.transform().localPosition();
    EXPECT_FALSE(near(midway, from, 0.05f)) << "under way";
    EXPECT_FALSE(near(midway, spot, 0.05f)) << "not there yet";
    ASSERT_TRUE(eng().runUntil([&] { return engine::Time::time() >= due + seconds + 0.1; }));
    EXPECT_TRUE(near(sprite.transform().localPosition(), spot)) << "there after 0.5 s a unit";
    from = spot;
    due += 6.0;
    // Stops just short of the next stroll, so that from is still the figure's true place when that
    // stroll begins.
    ASSERT_TRUE(eng().runUntil([&] { return engine::Time::time() >= due - 0.1; }));
  }

  // The timer belongs to the component: gone with it, no more strolls.
  eng().destroy(holder);
  ASSERT_TRUE(eng().runUntil([&] { return engine::Time::time() >= due + 7; }));
  EXPECT_TRUE(near(sprite.transform().localPosition(), from));
}

TEST_F(SpriteMonoTest, TrailsThreeUnitsBehindItsTargetAndStaysOnceTheTargetIsGone) {
  auto& holder = eng().createObject("SpritePanel");
  auto& wander = holder.addComponent<SpriteMono>();
  auto& target = eng().createObject("Target");
  target.transform().setPosition({10, 1, 0});
  target.transform().setEulerAngles({0, 90, 0});   // facing +X
  wander.Target = &target;
  // The follow point is the target's position less three times its forward: (10, 1, 0) - 3 × (1,
  // 0, 0) = (7, 1, 0). The 0.05 leaves room for a follower that closes in gradually. Neither a
  // panel, a figure nor a main camera is set here, so following must work without them.
  frames(150);
  EXPECT_TRUE(near(holder.transform().position(), {7, 1, 0}, 0.05f)) << "three units behind, along its facing";

  target.transform().setPosition({10, 1, 20});
  frames(150);
  EXPECT_TRUE(near(holder.transform().position(), {7, 1, 20}, 0.05f)) << "follows a moving target";

  eng().destroy(target);
  // Two frames pass before the place is noted, so the destruction has taken effect and any later
  // movement would be the follower's own.
  frames(2);
  const glm::vec3 left = holder.transform().position();
  frames(60);
  EXPECT_TRUE(near(holder.transform().position(), left)) << "a destroyed target reads as none";
  EXPECT_FALSE(wander.Target);
}

class CharcterTalkTest : public EngineTest {};

TEST_F(CharcterTalkTest, AClickOnTheBubbleStopsThereAndTheStubsDoNothingButLog) {
  // The bubble covers x 50 to 150 and y 50 to 110 of its parent. The tap at (100, 80) therefore
  // hits the bubble, and the one at (300, 300) only the parent. Both are opaque so that they can
  // be hit themselves.
  auto& parent = addUIObject(0, 0, 400, 400);
  parent.setOpaque(true);
  auto& bubble = addUIObject<ViewCom::UI_DialoguePop>(50, 50, 100, 60, &parent, "DialoguePop");
  bubble.setOpaque(true);
  auto& talk = eng().createObject("Talker").addComponent<CharcterTalk>();
  talk.uI_DialoguePop = &bubble;
  bubble.onClick().add(gui::EventHandler::bind(&talk, &CharcterTalk::onDialoguePopClick));
  bubble.onRemovedFromStage().add(gui::EventHandler::bind(&talk, &CharcterTalk::onRemovedFromStage));
  int parentClicks = 0;
  parent.onClick().add([&parentClicks](gui::EventContext&) { ++parentClicks; });

  EXPECT_EQ(gui::UIRoot::inst().tap({100, 80}), &bubble);
  EXPECT_EQ(parentClicks, 0) << "the bubble's click goes no further up";
  EXPECT_EQ(gui::UIRoot::inst().tap({300, 300}), &parent);
  EXPECT_EQ(parentClicks, 1) << "outside the bubble the parent takes it";

  bool called = false;
  // Speak must neither keep the lines in m_Content nor run the callback, even after a direct
  // OnTimer and 90 frames. The local flag stays in scope throughout, in case the callback were
  // kept.
  talk.Speak({"Hello", "World"}, [&called] { called = true; });
  talk.OnTimer();
  frames(90);
  EXPECT_FALSE(called);
  EXPECT_TRUE(talk.m_Content.empty());

  talk.Stop();
  EXPECT_EQ(log.count("Stop"), 1u);
  // The removal alone must reach the handler bound above. Its log line is counted before dispose,
  // so it cannot come from the disposal.
  bubble.removeFromParent();
  EXPECT_EQ(log.count("onRemovedFromStage"), 1u);
  bubble.dispose();
  parent.dispose();
  frames(1);
}

}  // namespace
