// A whole hand-made document with characters, served over loopback and
// played by the test driver: two humanoids (one with a dependency package),
// an animal walking a path, and a cup that is picked up, handed over and
// put down; then a drag back to the start undoes the hand actions, and the
// unload frees every package. A dependency that fails fails the whole load.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "CharacterPackages.h"
#include "CoursewareDriver.h"
#include "CoursewareTestDoubles.h"
#include "content/ContentStoreTest.h"
#include "courseware/elements/CharacterElements.h"
#include "courseware/elements/ObjectElement.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "support/Gzip.h"
#include "support/PackageBuilder.h"
#include "world/ik/ElementActionIK.h"

namespace {

std::string fixture(const std::string& name) {
  auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "courseware" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

const char* const kDependency = "characters/shared/girl_clothes.ab";

class CharactersSceneTest : public ContentStoreTest {
 protected:
  void servePackage(const std::string& url, const std::string& bytes, int status = 200) {
    serve(CharacterPackages::scrambledPath(url), CharacterPackages::scrambledBody(url, bytes), status);
  }

  /// Serves the document and every package it names; the dependency answers `dependencyStatus`.
  void serveScene(int dependencyStatus = 200) {
    servePackage(kDependency, CharacterPackages::dependencyPackage("girl_clothes"), dependencyStatus);
    servePackage("characters/girl.ab", CharacterPackages::humanoidPackage());
    servePackage("characters/boy.ab", CharacterPackages::humanoidPackage());
    servePackage("animals/dog.ab", CharacterPackages::animalPackage());
    std::string cup = PackageBuilder()
                          .add("CupModel", "template", "object.json", R"({"name": "CupModel", "children": [{"name": "Part"}]})")
                          .build();
    servePackage("props/cup.ab", cup);
    serve("courseware/characters", test_support::gzip(fixture("characters_scene.json")));
  }

  /// Moves the timeline to `frame` as the slider does.
  static void dragTo(CoursewareTimeline& timeline, int frame) {
    timeline.Seek(frame);
    timeline.RefreshDrag();
  }

  /// True while the humanoid plays one of its standing idles (picked at random).
  static bool StandingIdle(const HumanoidElement& h) { return h.currentBodyClip.rfind("stand_idle", 0) == 0; }
  static engine::Transform& T(const ObjectElement& e) { return e.GetSceneObject()->transform(); }
  static engine::SceneObject* Held(const HumanoidElement& h) { return h.GetActionIK()->RightHandOrnament(); }
  static bool OnHand(const ObjectElement& prop, const HumanoidElement& h) {
    engine::SceneObject* anchor = h.GetActionIK()->RightHand();
    return anchor && T(prop).parent() == &anchor->transform();
  }
};

}  // namespace

TEST_F(CharactersSceneTest, PlaysTheCharactersAndTheirPropFromStartToEndAndBack) {
  serveScene();
  cwtest::TimelineEvents events;
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Fetch("courseware/characters.txt")) << driver.error;
  ASSERT_TRUE(driver.Load());
  EXPECT_EQ(events.loaded, (std::vector<bool>{true}));
  ASSERT_FALSE(events.progress.empty());
  EXPECT_FLOAT_EQ(events.progress.back(), 100.0f);

  CoursewareTimeline& timeline = driver.timeline();
  auto& ann = dynamic_cast<HumanoidElement&>(*timeline.FindElementById("ann"));
  auto& bob = dynamic_cast<HumanoidElement&>(*timeline.FindElementById("bob"));
  auto& dog = dynamic_cast<AnimalElement&>(*timeline.FindElementById("dog"));
  auto& cup = dynamic_cast<ObjectElement&>(*timeline.FindElementById("cup"));
  ASSERT_TRUE(ann.GetSceneObject() && bob.GetSceneObject() && dog.GetSceneObject() && cup.GetSceneObject());
  EXPECT_EQ(ann.Packages.size(), 2u) << "the dependency and the girl's own package";
  ASSERT_TRUE(ann.HasActionIK() && bob.HasActionIK());
  EXPECT_TRUE(StandingIdle(ann)) << ann.currentBodyClip;
  EXPECT_FALSE(dog.GetSceneObject()->activeSelf()) << "hidden until frame 5";
  engine::Transform* world = T(cup).parent();   // where a prop stands when no hand holds it
  expectNear(T(cup).position(), {0.5f, 0.8f, 0.5f});

  log.clear();
  std::vector<int> ticks = driver.PlayPass();
  ASSERT_EQ(ticks.size(), 60u);
  EXPECT_TRUE(timeline.IsAtEnd());
  // The hands, not the ranges, decide when the hand-over ends: it must be
  // over before the put-down begins.
  const auto warnings = log.texts(core::LogLevel::Warning);
  auto handedOver = std::find_if(warnings.begin(), warnings.end(), [](const std::string& line) {
    return line.find("-->Ann Handover To Bob") != std::string::npos;
  });
  auto putDown = std::find(warnings.begin(), warnings.end(), std::string("48-->Bob HandToPutdown"));
  ASSERT_NE(handedOver, warnings.end());
  EXPECT_LT(handedOver, putDown);
  EXPECT_NE(std::find_if(putDown, warnings.end(),
                         [](const std::string& line) { return line.find("-->Bob PutDown") != std::string::npos; }),
            warnings.end());

  frames(60);   // the last glides and tweens have ended
  EXPECT_TRUE(dog.GetSceneObject()->activeSelf());
  expectNear(T(dog).position(), {6, 0, 2});
  EXPECT_EQ(ann.currentBodyClip, "sit_idle") << "the last animation holds at the end";
  EXPECT_EQ(Held(ann), nullptr);
  EXPECT_EQ(Held(bob), nullptr);
  EXPECT_EQ(T(cup).parent(), world) << "put down, in the world";
  expectNear(T(cup).position(), {1.2f, 0, 0.6f});

  // A few frames on the way, reached as the slider does.
  struct Case {
    int frame;
    const char* bodyClip;            // null: a standing idle
    const HumanoidElement* holder;   // null: in the world
    glm::vec3 dogAt;
  };
  const Case cases[] = {{5, "wave", nullptr, {4, 0, 0}},
                        {15, "wave", &ann, {4, 0, 4.0f / 3}},   // a third of the way along the path (length 4)
                        {25, "wave", &bob, {4 + 2.0f / 3, 0, 2}},
                        {52, "sit_idle", nullptr, {6, 0, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    dragTo(timeline, c.frame);
    frames(10);
    EXPECT_EQ(ann.currentBodyClip, c.bodyClip);
    EXPECT_EQ(OnHand(cup, ann), c.holder == &ann);
    EXPECT_EQ(OnHand(cup, bob), c.holder == &bob);
    if (!c.holder) {
      EXPECT_EQ(T(cup).parent(), world);
    }
    expectNear(T(dog).position(), c.dogAt);
  }

  // Back to the start, from after the hand-over: nobody holds the cup any
  // more (a put-down is not undone: the cup stays where it was set down).
  dragTo(timeline, 25);
  ASSERT_TRUE(OnHand(cup, bob));
  dragTo(timeline, 0);
  frames(10);
  EXPECT_EQ(Held(ann), nullptr);
  EXPECT_EQ(Held(bob), nullptr);
  EXPECT_FALSE(OnHand(cup, ann));
  EXPECT_FALSE(OnHand(cup, bob));
  EXPECT_EQ(T(cup).parent(), world);
  EXPECT_TRUE(StandingIdle(ann)) << ann.currentBodyClip;

  std::vector<std::shared_ptr<engine::ContentPackage>> held;
  for (const ObjectElement* element : std::vector<const ObjectElement*>{&ann, &bob, &dog, &cup})
    held.insert(held.end(), element->Packages.begin(), element->Packages.end());
  EXPECT_EQ(held.size(), 5u);
  ASSERT_TRUE(driver.Unload());
  EXPECT_EQ(events.unloaded, 1);
  frames(1);
  for (const auto& package : held) EXPECT_FALSE(package->isAlive());
  for (const ObjectElement* element : std::vector<const ObjectElement*>{&ann, &bob, &dog, &cup}) {
    EXPECT_EQ(element->GetSceneObject(), nullptr) << element->id;
    EXPECT_EQ(element->GetState(), ElementState::NotLoaded) << element->id;
  }
}

TEST_F(CharactersSceneTest, AFailedDependencyFailsTheWholeLoad) {
  serveScene(404);
  CoursewareDriver driver(eng());
  ASSERT_TRUE(driver.Fetch("courseware/characters.txt")) << driver.error;
  EXPECT_FALSE(driver.Load());
  EXPECT_EQ(driver.loadResults(), (std::vector<bool>{false}));
  EXPECT_EQ(driver.timeline().GetLoadIndex(), 0) << "stopped at the humanoid that needed it";
  EXPECT_EQ(driver.timeline().elements[1]->GetState(), ElementState::NotLoaded) << "never asked for";
  EXPECT_EQ(fetches(CharacterPackages::scrambledPath("characters/girl.ab")), 0u) << "her own package is not fetched";
  EXPECT_TRUE(log.containsPart(kDependency));
}
