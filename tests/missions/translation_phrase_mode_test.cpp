// The translation phrase game on a small stage: a bare vehicle at the
// origin with a camera and a bolt, the goblin (its box on "Animal") handed
// over as the phrase's monster, the game point ten units ahead looking
// back at the vehicle. Presses go in as touches on the UI root where the
// vehicle camera shows the monster. One pass wins whatever came before;
// the completion lines by fails (idle attacks counted); lives shown at
// once; the monster's own roaming area and its facing; locked while held
// and roaming again after a retry, a fail and an idle attack; the combat
// camera by the game point; the last life; and delayed steps after the end.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/ContentStoreTest.h"
#include "content/PhraseData.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "missions/EventLines.h"
#include "missions/core/GameItem.h"
#include "missions/modes/TranslationPhraseMode.h"
#include "platform/core/Format.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIRoot.h"
#include "support/ScenePress.h"
#include "world/MonsterFixtures.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/monster/Monster.h"
#include "world/monster/MonsterComponents.h"
#include "world/spawn/ObjectTemplate.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr int kFps = 30;
const glm::vec3 kGamePoint{0.0f, 0.0f, 10.0f};
// The mission's rotation: from the game point back towards the vehicle.
const glm::quat kTowardsVehicle = engine::lookRotation({0.0f, 0.0f, -1.0f});

std::string dialogueLog(const std::string& line) { return "播放对白" + line + "，音量为1"; }
const std::string kGoodLog = std::string("SpeakTts-->") + BattleGameMode::StreakLine;

class TranslationPhraseModeTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    MonsterComponents::Register();
    engine::Settings::setString("TranslationPhrase", GuideCameraMgr::ShownValue);

    vehicleObject = &eng().createObject("Vehicle");
    vehicleObject->addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0.5f, 0}, {1, 1, 2}));
    car = &vehicleObject->addComponent<Vehicle>();
    car->bulletPrefab = ObjectTemplate::of(monster_fixture::load("bolt.template.json"));
    cameraObject = &eng().createObject("Camera");
    cameraObject->addComponent<engine::Camera>();
    car->SetCamera(*cameraObject);

    monsterObject = monster_fixture::goblin();
    ASSERT_NE(monsterObject, nullptr);
    monster = monsterObject->getComponent<Monster>();
    monster->ResetHP();

    for (const char* name : {EventDefine::TRIGGER_GAME, EventDefine::REFRESH_GAME_COUNT, EventDefine::SPEAKABLE_TRIGGER,
                             EventDefine::END_GAME}) {
      const std::string event = name;
      EventMgr::Instance().AddEventListener(
          name, EventMgr::Listener([this, event](const ObjectArray& args) { events.push_back(describe(event, args)); }),
          EventSource::Course);
    }
  }

  void TearDown() override {
    mode.reset();
    ContentStoreTest::TearDown();
  }

  /// A fresh engine and stage for the next row of a table.
  void restart() {
    TranslationPhraseModeTest::TearDown();
    events.clear();
    hits.clear();
    reports.clear();
    progress.clear();
    lives = 10;
    TranslationPhraseModeTest::SetUp();
  }

  static std::string describe(const std::string& event, const ObjectArray& args) {
    std::string line = event;
    if (auto flag = EventArg<bool>(args, 0)) line += *flag ? " true" : " false";
    if (auto count = EventArg<int>(args, 0)) line += core::format(" {0}", *count);
    if (auto type = EventArg<GameType>(args, 0)) line += core::format(" {0}", static_cast<int>(*type));
    if (auto phrase = EventArg<ContentRef<PhraseData>>(args, 1)) {
      std::shared_ptr<PhraseData> record = phrase->lock();
      line += " " + (record ? record->en : std::string("(none)"));
    }
    return line;
  }

  /// The mode as the mission sets it up: monster, Init, callbacks, then the start.
  TranslationPhraseMode& start(bool last = false, glm::vec3 at = kGamePoint, glm::quat rotation = kTowardsVehicle) {
    mode = std::make_shared<TranslationPhraseMode>();
    mode->SetMonster(monsterObject);
    mode->Init(car, std::make_shared<PhraseGameItem>(GameType::TranslationPhrase, ContentRef<PhraseData>(apple)), last,
               at, rotation);
    mode->onProgress = [this](float value) { progress.push_back(value); };
    mode->onGameEnd = [this](int fails) { reports.push_back(fails); };
    mode->onLifeHit = [this](int damage, float delay) {
      hits.push_back({damage, delay});
      lives -= damage;
      return lives > 0;
    };
    mode->StartGame(true);
    return *mode;
  }
  void untilPlaying() {
    ASSERT_TRUE(eng().runUntil([&] { return mode->state == BattleState::Playing; }, 3 * kFps));
  }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * kFps))); }

  glm::vec2 stagePoint() const { return ScenePress::stagePointOf(*car->cam(), monster->centerPosition()); }
  void press() { gui::UIRoot::inst().touchBegin(stagePoint()); }
  void release() { gui::UIRoot::inst().touchEnd(stagePoint()); }
  /// Pressed, released and scored; a score that does not win waits out its answer delay.
  void read(float score) {
    press();
    ASSERT_EQ(mode->state, BattleState::Recording) << "the press reached the monster";
    release();
    mode->ReceiveScore(score);
    if (score < 60.0f) seconds(2.1);
  }
  glm::vec3 monsterAt() const { return monsterObject->transform().position(); }

  engine::SceneObject* vehicleObject = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  engine::SceneObject* monsterObject = nullptr;
  Vehicle* car = nullptr;
  Monster* monster = nullptr;
  std::shared_ptr<TranslationPhraseMode> mode;
  std::shared_ptr<PhraseData> apple = ShareRecord(PhraseData{"id-apple", "I like apples.", "我喜欢苹果。", ""});
  std::vector<std::string> events;
  std::vector<std::pair<int, float>> hits;
  std::vector<int> reports;
  std::vector<float> progress;
  int lives = 10;
};

TEST_F(TranslationPhraseModeTest, OnePassWinsWhateverCameBeforeWithTheCompletionLineByFails) {
  struct Case {
    const char* what;
    std::vector<float> before;   // answers before the winning one
    bool idleAttack;             // an idle attack before the winning answer
    const char* line;
    int fails;
  };
  const Case cases[] = {
      {"a pass at once", {}, false, BattleGameMode::CleanWinLine, 0},
      {"one fail", {30}, false, BattleGameMode::CleanWinLine, 1},
      {"two fails and a lost evaluation", {30, -1, 30}, false, BattleGameMode::GoodWinLine, 2},
      {"two fails and an idle attack", {30, 30}, true, BattleGameMode::TryHarderLine, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start();
    untilPlaying();
    for (float score : c.before) {
      read(score);
      if (score < 0) {
        EXPECT_EQ(mode->state, BattleState::Playing);
      }
    }
    if (c.idleAttack) {
      seconds(5.0 + 5.0 + 1.1);
      ASSERT_EQ(mode->failCount, static_cast<int>(c.fails));
    }
    log.clear();
    events.clear();
    read(85);
    seconds(1.0);
    EXPECT_EQ(mode->state, BattleState::Finishing);
    EXPECT_TRUE(log.contains(dialogueLog(c.line))) << c.line;
    EXPECT_FALSE(log.contains(kGoodLog)) << "the winning pass is never praised";
    EXPECT_TRUE(monster->isDeath()) << "the shot takes all its hit points";
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_TRUE(reports.empty()) << "the report waits a second";
    EXPECT_TRUE(LinesStartingWith(events, "triggerGame").empty()) << "the phrase is not asked again";
    seconds(1.1);
    EXPECT_EQ(reports, std::vector<int>{c.fails});
    EXPECT_EQ(CountLines(events, "endGame"), 1);
    EXPECT_FALSE(monsterObject->activeSelf()) << "the beaten monster is hidden at the end";
  }
}

TEST_F(TranslationPhraseModeTest, TheLastGamesPassSpeaksTheFinalVictory) {
  start(true);
  untilPlaying();
  log.clear();
  read(85);
  seconds(1.0);
  EXPECT_TRUE(log.contains(dialogueLog(BattleGameMode::FinalVictoryLine)));
  EXPECT_FALSE(log.contains(dialogueLog(BattleGameMode::CleanWinLine)));
}

TEST_F(TranslationPhraseModeTest, TheEventsAskThePhraseAtTheStartAfterAFailAndAfterALostEvaluation) {
  start();
  untilPlaying();
  const std::string ask = "triggerGame 13 I like apples.";
  EXPECT_EQ(events, std::vector<std::string>{ask});
  events.clear();
  read(30);
  EXPECT_EQ(events, (std::vector<std::string>{"attackTrigger true I like apples.", "attackTrigger false", ask}));
  events.clear();
  read(-1);
  EXPECT_EQ(events, (std::vector<std::string>{"attackTrigger true I like apples.", "attackTrigger false", ask}));
  EXPECT_EQ(mode->failCount, 1) << "a lost evaluation counts nothing";
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_TRUE(LinesStartingWith(events, "refreshGameCount").empty()) << "this game has no counter";
}

TEST_F(TranslationPhraseModeTest, AFailAndAnIdleAttackEachCostALifeShownAtOnce) {
  start();
  untilPlaying();
  read(30);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], std::make_pair(1, 0.0f));
  seconds(5.0 + 5.0 + 1.1);
  ASSERT_EQ(hits.size(), 2u) << "the idle chain runs again after the fail's turn";
  EXPECT_EQ(hits[1], std::make_pair(1, 0.0f));
  EXPECT_EQ(mode->failCount, 2) << "the idle attack counts as a fail";
  seconds(11);
  EXPECT_EQ(hits.size(), 3u) << "and goes on while lives remain";
}

TEST_F(TranslationPhraseModeTest, TheMonsterRoamsItsOwnAreaBeyondTheGamePointFacingTheCamera) {
  start();
  const std::shared_ptr<SimpleArea> area = mode->roamArea;
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(monster->activeArea, area) << "Init spawns the monster into the game's area";
  EXPECT_TRUE(engine::approximately(area->center(), {0, 0, 14})) << "the near edge runs through the game point";
  EXPECT_TRUE(engine::approximately(area->extents(), {4, 0, 4}));
  EXPECT_EQ(area->maxCount(), 1);
  EXPECT_TRUE(area->isHighestPriority());
  EXPECT_EQ(monster->data().lock(), apple);
  untilPlaying();

  // Over twenty seconds of roaming it stays in the box, moves, and keeps its face to the camera.
  const glm::vec3 first = monsterAt();
  float travelled = 0.0f;
  glm::vec3 previous = first;
  for (int frame = 0; frame < 20 * kFps; ++frame) {
    frames(1);
    const glm::vec3 p = monsterAt();
    travelled += glm::distance(p, previous);
    previous = p;
    const glm::vec3 local = glm::inverse(area->rotation()) * (p - area->center());
    ASSERT_LE(std::abs(local.x), 4.0f + 1e-3f) << frame;
    ASSERT_LE(std::abs(local.z), 4.0f + 1e-3f) << frame;
    if (monster->state != Monster::State::Move) continue;
    glm::vec3 toCamera = cameraObject->transform().position() - p;
    toCamera.y = 0.0f;
    glm::vec3 forward = monsterObject->transform().forward();
    forward.y = 0.0f;
    // The monster turns as it steps, so while an idle attack's hit shakes the camera it faces where the
    // camera stood a frame ago: a few degrees, never more.
    ASSERT_GT(glm::dot(glm::normalize(forward), glm::normalize(toCamera)), 0.99f) << frame;
  }
  EXPECT_GT(travelled, 2.0f) << "it roams";
}

TEST_F(TranslationPhraseModeTest, APressHoldsTheMonsterUntilARetryAFailOrAnIdleAttackSetsItRoamingAgain) {
  struct Case {
    const char* what;
    float score;        // the answer to the press
    double roamsAfter;  // seconds from the score to roaming again
  };
  const Case cases[] = {{"a lost evaluation", -1.0f, 0.0}, {"a fail, at its next turn", 30.0f, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start();
    untilPlaying();
    press();
    ASSERT_EQ(mode->state, BattleState::Recording);
    EXPECT_EQ(monster->state, Monster::State::Lock);
    const glm::vec3 held = monsterAt();
    seconds(1);
    release();
    seconds(1);
    EXPECT_LT(glm::distance(monsterAt(), held), 1e-4f) << "still while held and while evaluated";
    mode->ReceiveScore(c.score);
    if (c.roamsAfter > 0) {
      seconds(c.roamsAfter - 0.2);
      EXPECT_LT(glm::distance(monsterAt(), held), 1e-4f) << "still until the next turn";
      seconds(0.3);
    }
    frames(2);
    EXPECT_EQ(monster->state, Monster::State::Move) << "roaming again";
    seconds(2);
    EXPECT_GT(glm::distance(monsterAt(), held), 0.05f);
  }

  // An idle attack holds the monster still while it lasts, and lets it go after.
  restart();
  start();
  untilPlaying();
  seconds(5.0 + 5.0 + 0.1);
  EXPECT_EQ(monster->state, Monster::State::Attack);
  seconds(1.1);
  EXPECT_EQ(monster->state, Monster::State::Move);
}

TEST_F(TranslationPhraseModeTest, TheCombatCameraStandsByTheGamePointAtTheMonstersSizeWithoutAFloor) {
  struct Case {
    float boundsHeight;
  };
  const Case cases[] = {{0.5f}, {2.0f}, {4.0f}};
  const glm::vec3 gamePoint{6, 0, 8};
  const glm::quat towardsVehicle = engine::lookRotation({-0.6f, 0.0f, -0.8f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boundsHeight);
    restart();
    monster->boundsSize.y = c.boundsHeight;
    start(false, gamePoint, towardsVehicle);
    untilPlaying();
    // The monster has walked off and turned to the camera; the camera still follows the game point.
    const float s = c.boundsHeight;
    const glm::vec3 expected = gamePoint + towardsVehicle * glm::vec3(0, 0.5f * s, 1.5f * s);
    engine::Transform& camera = cameraObject->transform();
    EXPECT_LT(glm::distance(camera.position(), expected), 1e-3f);
    EXPECT_TRUE(engine::approximately(camera.rotation(), towardsVehicle * engine::quatFromEuler({-10, 180, 0})));
    // It looks away from the vehicle, over the game point into the area.
    EXPECT_GT(glm::dot(camera.forward(), glm::vec3(0.6f, 0.0f, 0.8f)), 0.95f);
  }
}

TEST_F(TranslationPhraseModeTest, TheLastLifeStopsTheGame) {
  struct Case {
    const char* what;
    bool idle;
  };
  const Case cases[] = {{"by a failed answer", false}, {"by an idle attack", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    lives = 1;
    start();
    untilPlaying();
    if (c.idle) {
      seconds(5.0 + 5.0 + 1.1);
    } else {
      read(30);
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(mode->IsStopped());
    events.clear();
    seconds(12);
    EXPECT_EQ(hits.size(), 1u) << "no idle chain after the last life";
    press();
    release();
    EXPECT_TRUE(events.empty()) << "no press, no next turn";
    mode->ReceiveScore(85);
    seconds(2);
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(TranslationPhraseModeTest, AnEndBeforeTheDelayedStepsLeavesThemNothingToDo) {
  struct Case {
    const char* what;
    float score;
  };
  const Case cases[] = {{"the shot still flying", 85.0f}, {"the strike back still running", 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start();
    untilPlaying();
    press();
    release();
    mode->ReceiveScore(c.score);
    mode->Stop();
    mode->EndGame();
    events.clear();
    seconds(4);
    EXPECT_FLOAT_EQ(monster->hp, 1.0f) << "the shot hits nothing";
    EXPECT_TRUE(events.empty()) << "no next turn and no second end";
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(hits.size(), c.score < 60 ? 1u : 0u);
    EXPECT_FALSE(monsterObject->activeSelf());
    EXPECT_EQ(monster->state, Monster::State::Lock) << "a hidden monster does not walk on";
  }
}

}  // namespace
