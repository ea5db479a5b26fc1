// The card monsters of the word games, built from the built-in templates:
// moving at one unit per second with its caps, growing while held, the
// card face filled a little after the word arrives, the beam and the end
// of a shot, death and sleep, and where each kind sends its word tip.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/ContentRef.h"
#include "content/TemplateInstance.h"
#include "content/WordData.h"
#include "exercises/QuickGameUI.h"
#include "exercises/magiccard/CardFace.h"
#include "exercises/magiccard/CardFillBlankMono.h"
#include "exercises/magiccard/CardMonsterComponents.h"
#include "exercises/magiccard/CardMoveMono1.h"
#include "exercises/magiccard/CardMoveMono2.h"
#include "exercises/magiccard/CardMoveMono3.h"
#include "exercises/magiccard/CardProjectileScript.h"
#include "framework/module/ModulesManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "hud/top/TopView.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Material.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIPanel.h"
#include "server/api/AppConfig.h"
#include "support/EngineTest.h"
#include "ui/ViewCom/UI_Card.h"
#include "ui/ViewCom/UI_Card2.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/characters/FrameAniMono.h"
#include "world/monster/MonsterComponents.h"

namespace {

// Frame rate the tests reckon with: time limits become frame budgets through it, frames(kFps)
// stands for one second, and 1.5 / kFps (0.05 s) is the tolerance on measured times, since a time
// can only be read at a frame.
constexpr int kFps = 30;

// Gives each test an engine with the package's components bound and the monsters' component types
// registered, then helpers to build monsters, words and one-point areas. Areas of a single point
// take the chance out of roaming, so a test knows the exact destination.
class CardMonsterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Fatal on purpose: without the package no card face can be built, and googletest skips the
    // test body when SetUp fails this way.
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    // Has to precede the first instantiate, because templates name their components by type
    // strings such as "CardMoveMono3".
    MonsterComponents::Register();
  }

  /// A monster of the built-in template `name`, past its first frame.
  template <class Mono = CardMoveMonoBase>
  Mono& make(const std::string& name = "Prefabs/WordMonster") {
    engine::SceneObject* o = instantiate(name);
    EXPECT_NE(o, nullptr) << name;
    // The first frame hides a monster nobody has spawned and records its size, so a monster from
    // here starts out hidden. Tests that need to act before that frame call instantiate instead.
    frames(1);
    Mono* m = o ? o->getComponent<Mono>() : nullptr;
    EXPECT_NE(m, nullptr);
    return *m;
  }
  // Runs no frame. Null means that either no text was found under the name or the template was
  // refused; text that is not JSON throws from parse instead.
  engine::SceneObject* instantiate(const std::string& name) {
    const std::optional<std::string> text = engine::Resources::loadText(name);
    return text ? TemplateInstance::Instantiate(nlohmann::json::parse(*text)) : nullptr;
  }

  /// A word the test keeps alive (monsters only refer to their words).
  ContentRef<WordData> word(PartOfSpeechType pos = PartOfSpeechType::n, std::string icon = "") {
    // The values go in by position: id, English, Chinese, picture, phonetics, word class, sound.
    // Each call adds a record, so words given earlier in a test stay valid after a monster gets a
    // new one.
    words.push_back(ShareRecord(WordData{"w1", "cat", "猫", std::move(icon), "kæt", pos, "audio/cat.mp3"}));
    return words.back();
  }

  /// A single-point area at `at`: every random point of it is `at`.
  static std::shared_ptr<SimpleArea> point(glm::vec3 at, int priority = 1) {
    // The zero vector is the area's extent, which leaves the centre as its one point; glm::quat
    // takes w first, so 1, 0, 0, 0 is no rotation.
    return std::make_shared<SimpleArea>(at, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), priority, 4);
  }

  /// Frames until `m` stands at `at` (at most `limit` seconds); the seconds that took.
  double secondsToReach(CardMoveMonoBase& m, glm::vec3 at, double limit) {
    const double start = engine::Time::time();
    // The limit becomes a frame budget with two frames to spare: 4 s gives 4 * 30 + 2 = 122
    // frames.
    const bool reached = eng().runUntil(
        [&] { return glm::distance(m.transform().position(), at) < 1e-3f; }, static_cast<int>(limit * kFps) + 2);
    // Engine time is measured, not wall time. The -1 for "never arrived" fails both kinds of check
    // made on it, closeness to an expected time and being greater than 0.
    return reached ? engine::Time::time() - start : -1.0;
  }

  // Owns the words for the length of the test. Without it a record would expire as soon as word()
  // returned, and a monster's reference would find nothing.
  std::vector<std::shared_ptr<WordData>> words;
};

// ---- moving ------------------------------------------------------------------------

struct MoveCase {
  // More than a label: its first word picks the branch in the test. "spawned" uses the timed
  // Spawn, "roam" uses Unlock, and anything else dashes, so rewording a case can change what it
  // tests.
  const char* what;
  float distance;
  double seconds;
};

// The expected time is the smaller of distance and cap. A roam over 3 units takes 3 s, while one
// over 30 units takes 10 s and so moves at 3 units per second; a dash over the same way has 2 s.
TEST_F(CardMonsterTest, MovesOneUnitPerSecondUpToTheirCaps) {
  const MoveCase cases[] = {
      {"roam, 3 units", 3.0f, 3.0},
      {"roam, 30 units: capped at 10 s", 30.0f, 10.0},
      {"dash, 30 units: capped at 2 s", 30.0f, 2.0},
      {"dash, 1.5 units", 1.5f, 1.5},
      {"spawned at a place with 1 s at most, 30 units", 30.0f, 1.0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    CardMoveMonoBase& m = make();
    const glm::vec3 centre(0.0f, 0.0f, 5.0f);
    const glm::vec3 from = centre + glm::vec3(c.distance, 0.0f, 0.0f);
    auto area = point(centre);
    const std::string what = c.what;
    if (what.starts_with("spawned")) {
      // This form of Spawn takes the starting place and the longest time for the way into the
      // area, so the monster sets out without Unlock or Dash.
      m.Spawn(area, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), from, 1.0f);
    } else {
      // Spawning in a one-point area puts the monster exactly c.distance from the centre; only
      // then is the destination area entered and the move started.
      m.Spawn(point(from), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      m.EnterArea(area);
      if (what.starts_with("roam")) m.Unlock(); else m.Dash();
    }
    EXPECT_EQ(m.state, CardMoveMonoBase::State::Move);
    // The limit lies one second past the expected time, so a slightly late arrival is reported
    // with its real time and not as -1.
    EXPECT_NEAR(secondsToReach(m, centre, c.seconds + 1.0), c.seconds, 1.5 / kFps);
    frames(2);
    EXPECT_EQ(m.state, CardMoveMonoBase::State::Move) << "arrived, it roams on";
    EXPECT_NE(m.roamTweener, nullptr);
    // Destroyed at once so that no monster of an earlier case is still roaming during the next
    // one.
    engine::destroyImmediate(m.sceneObject());
  }
}

TEST_F(CardMonsterTest, LockHoldsStillAndUnlockRoamsAgainWhileRunningAwayLeavesTheRoamAlone) {
  CardMoveMonoBase& m = make();
  auto area = point({0.0f, 0.0f, 0.0f});
  // 10 units with 10 s at most is one unit per second, so after the second below the monster is
  // still about 9 units away and the lock catches it in mid-move.
  m.Spawn(area, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), {10.0f, 0.0f, 0.0f}, 10.0f);
  m.Fart();
  frames(kFps);
  const glm::vec3 held = m.transform().position();
  m.Lock();
  EXPECT_EQ(m.state, CardMoveMonoBase::State::Lock);
  EXPECT_FALSE(m.isFart()) << "the taunt goes with the lock";
  frames(kFps);
  // Compared exactly: a locked monster may not drift at all in a whole second.
  EXPECT_EQ(m.transform().position(), held);

  m.Unlock();
  EXPECT_EQ(m.state, CardMoveMonoBase::State::Move);
  // Greater than 0 only means that it arrived, since a miss gives -1. The roughly 9 units left fit
  // into the 10 s limit.
  EXPECT_GT(secondsToReach(m, {0.0f, 0.0f, 0.0f}, 10.0), 0.0);

  // Facing +z, running away goes 20 units along -z in 1 s; the state stays.
  m.Lock();
  const glm::vec3 before = m.transform().position();
  m.RunAway();
  EXPECT_EQ(m.state, CardMoveMonoBase::State::Lock);
  // One second for the run and two frames of slack for its last step.
  frames(kFps + 2);
  EXPECT_LT(glm::distance(m.transform().position(), before - glm::vec3(0.0f, 0.0f, 20.0f)), 1e-3f);
}

TEST_F(CardMonsterTest, AreasCountTheMonsterUntilItLeavesEvenAsleep) {
  CardMoveMonoBase& m = make();
  auto main = point({0.0f, 0.0f, 0.0f}, SimpleArea::highestPriority);
  auto flank = point({4.0f, 0.0f, 0.0f});
  m.Spawn(main, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(m.inMainArea());
  m.EnterArea(flank);
  // Entering an area takes the monster out of the one it was in, so it is not counted in both.
  EXPECT_EQ(main->count(), 0);
  EXPECT_EQ(flank->count(), 1);
  EXPECT_FALSE(m.inMainArea());
  // Sleeping does not give up the place in the area; whoever puts a monster to sleep for good has
  // to call LeaveArea as well.
  m.Sleep();
  EXPECT_EQ(flank->count(), 1) << "asleep, still counted";
  m.LeaveArea();
  EXPECT_EQ(flank->count(), 0);
  EXPECT_EQ(m.activeArea, nullptr);
  EXPECT_FALSE(m.inMainArea());
}

// ---- the first frame and selection ------------------------------------------------------

TEST_F(CardMonsterTest, TheFirstFrameHidesAnUnspawnedMonsterOnTheAnimalLayerAndRecordsItsSize) {
  // instantiate and not make, because both the scale and the early spawn must be in place before
  // the first frame runs.
  engine::SceneObject* idle = instantiate("Prefabs/WordMonster");
  engine::SceneObject* early = instantiate("Prefabs/WordMonster");
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(early, nullptr);
  idle->transform().setLocalScale(glm::vec3(2.0f));
  early->getComponent<CardMoveMonoBase>()->Spawn(point({0.0f, 0.0f, 0.0f}), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  frames(1);
  EXPECT_FALSE(idle->activeSelf());
  EXPECT_TRUE(early->activeSelf()) << "a spawn before the first frame stands";
  EXPECT_EQ(idle->layer(), engine::Layers::nameToLayer("Animal"));

  auto& m = *idle->getComponent<CardMoveMonoBase>();
  EXPECT_EQ(m.defaultLocalScale, glm::vec3(2.0f));
  m.Selected();
  m.Selected();
  // Each selection multiplies the current size by 1.05, so two give 1.05 * 1.05 = 1.1025, and 2
  // becomes 2.205.
  EXPECT_NEAR(m.transform().localScale().x, 2.0f * 1.1025f, 1e-5f) << "selecting twice compounds";
  m.Unselected();
  EXPECT_EQ(m.transform().localScale(), glm::vec3(2.0f)) << "the recorded size, not the one before the last";
}

// ---- the card face -------------------------------------------------------------------

TEST_F(CardMonsterTest, TheCardFaceIsFilledATenthOfASecondAfterTheWord) {
  auto& m = make<CardMoveMono1>();
  auto* face = dynamic_cast<ViewCom::UI_Card*>(m.cardPanel()->ui());
  ASSERT_NE(face, nullptr);
  m.SetData(word(PartOfSpeechType::n, "icon/cat.png"));
  // Two frames are about 0.067 s, short of the tenth of a second; the two after them make about
  // 0.133 s, past it.
  frames(2);
  EXPECT_EQ(face->EN->text(), "") << "not yet";
  frames(2);
  EXPECT_EQ(face->EN->text(), "cat");
  EXPECT_EQ(face->CN->text(), "猫");
  EXPECT_EQ(face->Ipa->text(), "kæt");
  EXPECT_EQ(face->Icon->Loader->url(), AppConfig::ASSET_ROOT_PATH() + "icon/cat.png");

  m.SetData(word(PartOfSpeechType::n, ""));
  frames(4);
  EXPECT_EQ(face->Icon->Loader->url(), CardFace::NoIcon) << "no picture: the package's placeholder";
}

TEST_F(CardMonsterTest, AMonsterGoneBeforeItsFaceIsFilledLeavesNothingBehind) {
  auto& m = make<CardMoveMono1>();
  m.SetData(word());
  // The filling is still pending here. The five frames below, about 0.167 s, run past its due
  // time, and an empty log shows that it did not touch the destroyed monster.
  engine::destroyImmediate(m.sceneObject());
  frames(5);
  EXPECT_TRUE(log.lines().empty());
}

// Page and picture set are named separately because they differ in places: the page "ad" goes with
// pictures called "adv".
struct PageCase {
  PartOfSpeechType pos;
  const char* page;
  const char* pictures;   // the first picture of the creature's set
};

// Classes without a page of their own, here vt and none, fall back to "other" for both the page
// and the creature.
TEST_F(CardMonsterTest, TheWordClassChoosesThePageAndTheCreature) {
  const PageCase cases[] = {
      {PartOfSpeechType::n, "n", "n_0"},         {PartOfSpeechType::v, "v", "v_0"},
      {PartOfSpeechType::adj, "adj", "adj_0"},   {PartOfSpeechType::ad, "ad", "adv_0"},
      {PartOfSpeechType::group, "group", "group_0"}, {PartOfSpeechType::vt, "other", "other_0"},
      {PartOfSpeechType::none, "other", "other_0"},
  };
  // One monster goes through all the cases, so each word must also replace the page and pictures
  // left by the word before.
  auto& m = make<CardMoveMono1>();
  auto* face = dynamic_cast<ViewCom::UI_Card*>(m.cardPanel()->ui());
  ASSERT_NE(face, nullptr);
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.page);
    m.SetData(word(c.pos));
    frames(4);
    EXPECT_EQ(face->PartOfSpeechType->selectedPage(), c.page);
    const FrameAniMono::Textures& set = m.creature()->CurTextures();
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set.front()->name, c.pictures);
  }
}

TEST_F(CardMonsterTest, TheTranslationMonsterHidesTheEnglishAndHasNoPhonetics) {
  auto& m = make<CardMoveMono2>("Prefabs/WordMonsterTranslation");
  auto* face = dynamic_cast<ViewCom::UI_Card2*>(m.cardPanel()->ui());
  ASSERT_NE(face, nullptr);
  m.SetData(word(PartOfSpeechType::vt));
  frames(4);
  EXPECT_FALSE(face->EN->visible());
  // The English is left empty as well as hidden, although the word has one.
  EXPECT_EQ(face->EN->text(), "");
  EXPECT_EQ(face->CN->text(), "猫");
  EXPECT_EQ(face->PartOfSpeechType->selectedPage(), "other");
}

// ---- the shot ----------------------------------------------------------------------------

TEST_F(CardMonsterTest, TheShooterHearsOfTheShotOnlyOnceTheProjectileIsGone) {
  CardMoveMonoBase& m = make();
  engine::SceneObject& car = engine::createObject("Car");
  car.transform().setPosition({0.0f, 1.0f, 10.0f});
  m.SetTarget(&car.transform());
  m.Spawn(point({0.0f, 0.0f, 0.0f}), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  double firedAt = engine::Time::time();
  std::optional<double> calledAt;
  // Starts as true so that only the callback, finding no projectile, can turn it false; a callback
  // that never ran could not pass the check.
  bool projectileStood = true;
  m.Attack(0.5f, [&] {
    calledAt = engine::Time::time();
    projectileStood = eng().find("CardBeamProjectile") != nullptr;
  });
  EXPECT_EQ(m.state, CardMoveMonoBase::State::Attack);
  // The projectile exists as soon as Attack returns, before another frame has run.
  EXPECT_NE(eng().find("CardBeamProjectile"), nullptr);
  // Up to 30 frames, twice what the half-second shot needs. The callback writes to locals of this
  // test, so it has to run while the test is still waiting here.
  ASSERT_TRUE(eng().runUntil([&] { return calledAt.has_value(); }, kFps));
  EXPECT_NEAR(*calledAt - firedAt, 0.5, 1.5 / kFps);
  EXPECT_FALSE(projectileStood);
  EXPECT_NE(m.roamTweener, nullptr) << "an unlocked monster roams on while it shoots";
  EXPECT_TRUE(log.lines().empty());
}

struct BeamCase {
  const char* what;
  // No value means no wall at all, which is a different case from a wall on a layer the rays skip.
  std::optional<std::string> wallLayer;   // a box across the way, on this layer
  glm::vec3 expectedEnd;
};

TEST_F(CardMonsterTest, TheBeamEndsShortOfAHitOrFarBeyondTheAim) {
  const glm::vec3 start(1.0f, 2.0f, 0.0f);
  const glm::vec3 aim(1.0f, 2.0f, 5.0f);   // 5 units along +z, not normalised
  // With a clear way the end is start + 100 * (0, 0, 5), that is (1, 2, 500): the length of the
  // way to the aim counts, not just its direction.
  const BeamCase cases[] = {
      {"nothing in the way: 100 times the unnormalised way", std::nullopt, start + 100.0f * (aim - start)},
      {"a wall at z 3: 1 short of it", "Default", {1.0f, 2.0f, 2.0f}},
      {"a wall the rays ignore", "Ignore Raycast", start + 100.0f * (aim - start)},
  };
  for (const BeamCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* wall = nullptr;
    if (c.wallLayer) {
      wall = &engine::createObject("Wall");
      wall->transform().setPosition({1.0f, 2.0f, 3.5f});
      wall->setLayer(engine::Layers::nameToLayer(*c.wallLayer));
      wall->addComponent<engine::BoxCollider>();   // 1 unit across: its near face at z 3
    }
    engine::SceneObject* o = instantiate("Prefabs/CardBeamProjectile");
    ASSERT_NE(o, nullptr);
    // The beam starts where the projectile stands, so it must be placed before Fire.
    o->transform().setPosition(start);
    auto& p = *o->getComponent<CardProjectileScript>();
    p.Fire(aim, 1.0f, nullptr);

    engine::LineRenderer* line = p.line.get();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->getPosition(0), start);
    EXPECT_LT(glm::distance(line->getPosition(1), c.expectedEnd), 1e-3f);
    EXPECT_EQ(p.beamStart->transform().position(), start);
    EXPECT_LT(glm::distance(p.beamEnd->transform().position(), c.expectedEnd), 1e-3f);
    EXPECT_GT(glm::dot(p.beamStart->transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.999f) << "faces the end";
    EXPECT_LT(glm::dot(p.beamEnd->transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f)), -0.999f) << "faces the start";

    const std::shared_ptr<engine::Material> material = line->material();
    const float length = glm::distance(start, c.expectedEnd);
    // The texture repeats once every 3 units of beam: 500 units give about 166.7 repeats, and the
    // 2 units in front of the wall give about 0.67.
    EXPECT_NEAR(material->mainTextureScale.x, length / 3.0f, 1e-3f);
    EXPECT_EQ(material->mainTextureScale.y, 1.0f);
    // Read in the same frame as Fire, so deltaTime is the one the shot used. After a frame of 1/30
    // s the offset is about -0.27.
    const float moved = -static_cast<float>(engine::Time::deltaTime()) * 8.0f;
    EXPECT_NEAR(material->mainTextureOffset.x, moved, 1e-6f);
    frames(5);
    EXPECT_NEAR(material->mainTextureOffset.x, moved, 1e-6f) << "moved once per shot";
    // The wall goes at once so that it cannot stop the next case's beam; the second of frames
    // after it lets this projectile, fired for 1 s, run out.
    if (wall) engine::destroyImmediate(*wall);
    frames(kFps);
  }
}

// ---- death and sleep ------------------------------------------------------------------------

TEST_F(CardMonsterTest, DeathHidesTheCardAndCreatureAndSleepBringsThemBack) {
  CardMoveMonoBase& m = make();
  m.SetData(word());
  m.Spawn(point({0.0f, 0.0f, 0.0f}), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Lets the delayed filling of the card face happen before death, so that it does not fall among
  // the checks below.
  frames(4);
  engine::SceneObject& card = m.cardPanel()->sceneObject();
  engine::SceneObject& creature = m.creature()->sceneObject();
  engine::SceneObject* smoke = m.deathSmokeObject();
  ASSERT_NE(smoke, nullptr);
  EXPECT_FALSE(smoke->activeSelf());

  m.Death();
  EXPECT_FALSE(card.activeSelf());
  EXPECT_FALSE(creature.activeSelf());
  EXPECT_TRUE(smoke->activeSelf());
  ASSERT_NE(m.audioSource.get(), nullptr);
  EXPECT_TRUE(m.audioSource->isPlaying()) << "the death sound";

  // Set just before Sleep so that the check below shows Sleep itself clearing it.
  m.Fart();
  m.Sleep();
  EXPECT_TRUE(card.activeSelf());
  EXPECT_TRUE(creature.activeSelf());
  EXPECT_FALSE(smoke->activeSelf());
  EXPECT_FALSE(m.isFart());
  // activeSelf is an object's own flag: card and creature are switched on again while the monster
  // above them is off, so they are ready when it is next activated.
  EXPECT_FALSE(m.sceneObject().activeSelf());
  EXPECT_FALSE(IsPresent(m.data));
  EXPECT_EQ(m.state, CardMoveMonoBase::State::Sleep);
  EXPECT_EQ(m.roamTweener, nullptr);
}

TEST_F(CardMonsterTest, TheFillBlankMonsterShowsAndHidesItsSmoke) {
  // A minimal template made here: the "smoke" setting names the child object to switch, and that
  // child starts inactive.
  engine::SceneObject* o = TemplateInstance::Instantiate(nlohmann::json::parse(R"({
      "name": "FillBlank", "components": [{"type": "CardFillBlankMono", "smoke": "Smoke"}],
      "children": [{"name": "Smoke", "active": false}]})"));
  ASSERT_NE(o, nullptr);
  auto& f = *o->getComponent<CardFillBlankMono>();
  engine::SceneObject& smoke = o->transform().find("Smoke")->sceneObject();
  f.EnableSmoke();
  EXPECT_TRUE(smoke.activeSelf());
  f.DisableSmoke();
  EXPECT_FALSE(smoke.activeSelf());
}

// ---- word tips ------------------------------------------------------------------------------

TEST_F(CardMonsterTest, TheQuickGameMonsterTipsTheQuickGameHudAndTheOthersTheMissionHud) {
  // Both windows are open, so a tip sent to the wrong one would show up there and not just get
  // lost.
  ModulesManager::instence().open<TopUI>();
  ModulesManager::instence().open<QuickGameUI>();
  TopView* hud = TopCmd::inst().getSource<TopView>();
  QuickGameUI* quickHud = ModulesManager::instence().getModule<QuickGameUI>();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(quickHud, nullptr);
  ViewCom::UI_QuickGame* tip = quickHud->UI_QuickGame;
  ASSERT_NE(tip, nullptr);

  engine::SceneObject* o = TemplateInstance::Instantiate(
      nlohmann::json::parse(R"({"name": "QuickMonster", "components": [{"type": "CardMoveMono3"}]})"));
  ASSERT_NE(o, nullptr);
  auto& quick = *o->getComponent<CardMoveMono3>();
  quick.transform().setPosition({1.0f, 2.0f, 3.0f});
  quick.SetData(word());
  // Drops whatever was recorded during set-up; from here on, any entry in calls comes from the
  // tips themselves.
  hud->calls.clear();
  quick.ShowHeadIcon(false);
  EXPECT_EQ(tip->IsBigTitle->selectedPage(), "翻译卡");
  EXPECT_EQ(tip->BigTitleEN->text(), "cat");
  EXPECT_EQ(tip->TransBigTitleCN->text(), "猫");
  quick.HideHeadIcon();
  EXPECT_EQ(tip->IsBigTitle->selectedPage(), "默认");
  EXPECT_TRUE(hud->calls.empty());

  CardMoveMonoBase& battle = make();
  battle.SetData(word());
  battle.ShowHeadIcon(true);
  EXPECT_EQ(tip->IsBigTitle->selectedPage(), "默认") << "the mission's monsters leave the quick game's tip";
  battle.HideHeadIcon();
  // Exactly one call for showing and one for hiding.
  ASSERT_EQ(hud->calls.size(), 2u);
  EXPECT_TRUE(hud->calls[0].starts_with("SetCardTips cat 猫 ")) << hud->calls[0];
  // Hiding sends the same call with empty texts: where showing gives "SetCardTips cat 猫 ", empty
  // words leave just the three separating spaces.
  EXPECT_TRUE(hud->calls[1].starts_with("SetCardTips   ")) << hud->calls[1];
  EXPECT_TRUE(hud->calls[1].ends_with(" True")) << hud->calls[1];
}

// ---- templates --------------------------------------------------------------------------------

TEST_F(CardMonsterTest, SettingsOfTheWrongKindRefuseTheTemplate) {
  // Each entry breaks one setting. Besides values of the wrong type there is a position with two
  // numbers, a path to a template that does not exist and a negative frame count.
  const char* entries[] = {
      R"({"type": "CardMoveMono1", "maxRoamTime": "long"})",
      R"({"type": "CardMoveMono2", "localFirePosition": [0, 1]})",
      R"({"type": "CardMoveMono1", "bulletPrefab": "Prefabs/NoSuchProjectile"})",
      R"({"type": "CardProjectileScript", "beamEndOffset": true})",
      R"({"type": "CardFillBlankMono", "smoke": 3})",
      R"({"type": "FrameAniMono", "Card_n": "Textures/CardMonster/n_0"})",
      R"({"type": "FrameAniMono", "DelayFrameOfUpdate": -1})",
  };
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    // json::array keeps "components" a list even though it has a single entry.
    nlohmann::json tree = {{"name", "Refused"}, {"components", nlohmann::json::array({nlohmann::json::parse(entry)})}};
    // One bad setting refuses the whole object: the result is null, not an object lacking that
    // component.
    EXPECT_EQ(TemplateInstance::Instantiate(tree), nullptr);
  }
}

}  // namespace
