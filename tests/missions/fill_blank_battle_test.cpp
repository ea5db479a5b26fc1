// The fill-blank battle on a small stage: a bare vehicle with a camera,
// the built-in fill-blank monster at the game point, and the word card
// window opened on "triggerGame" as the HUD opens it. What is checked:
// three right answers win whatever wrong ones come between, the counter
// and the progress move only on right answers, every answer closes and
// destroys the window and a new one opens 1 s or 2 s later, a score of
// -1 reopens it at no cost, a wrong answer smokes and costs a life, the
// two games share one guide, the last game's victory, no idle chain and
// no gesture listener, the combat camera, the last life, and the end.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/ContentStoreTest.h"
#include "content/WordData.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/magiccard/CardFillBlankMono.h"
#include "exercises/magiccard/CardMonsterComponents.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "missions/core/GameItem.h"
#include "missions/modes/FillBlankBattleMode.h"
#include "missions/modes/WordFillBlankMode.h"
#include "missions/modes/WordFillBlankWithTeleprompterMode.h"
#include "platform/core/Format.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Settings.h"
#include "platform/gui/GestureRecognizer.h"
#include "support/BusRecorder.h"
#include "support/ScenePress.h"
#include "world/guide/GuideCameraMgr.h"
#include "world/vehicle/Vehicle.h"

namespace {

// Frames in a second of game time. Waits are stepped and runUntil limits are given in frames, so 3
// * kFps allows three seconds, and the time tolerance 1.5 / kFps is a frame and a half, 0.05 s.
constexpr int kFps = 30;
const glm::vec3 kGamePoint{0.0f, 0.0f, 10.0f};
const std::string kWrongLog = std::string("SpeakTts-->") + FillBlankBattleMode::WrongLine;

// The log entry a battle dialogue line leaves, with its volume of 1. The text is compared with the
// log, so it has to follow the logged wording to the character.
std::string dialogueLog(const std::string& line) { return "播放对白" + line + "，音量为1"; }

// Plays one mode at a time without a mission around it. The three callbacks that a mission would
// answer write into hits, reports and progress, while the bus events go to raised, so a test can
// tell what the mode reported from what it announced.
class FillBlankBattleTest : public ContentStoreTest {
 protected:
  void SetUp() override {
    ContentStoreTest::SetUp();
    CardMonsterComponents::Register();
    // Marks the guide as already seen. Without this the mode would stay in Initial behind the
    // guide and untilRecording would run out; the guide test deletes the key again for that
    // reason.
    engine::Settings::setString(FillBlankBattleMode::GuideKey, GuideCameraMgr::ShownValue);

    vehicleObject = &eng().createObject("Vehicle");
    vehicleObject->addComponent<engine::BoxCollider>().setLocalBox(engine::Bounds({0, 0.5f, 0}, {1, 1, 2}));
    car = &vehicleObject->addComponent<Vehicle>();
    cameraObject = &eng().createObject("Camera");
    cameraObject->addComponent<engine::Camera>();
    car->SetCamera(*cameraObject);

    RecordBusEvents(raised, {EventDefine::TRIGGER_GAME, EventDefine::REFRESH_GAME_COUNT, EventDefine::END_GAME});
    // What the HUD does with the event: the word card window opens (a closed one comes back as it was).
    EventMgr::Instance().AddEventListener(
        EventDefine::TRIGGER_GAME,
        EventMgr::Listener([](const ObjectArray&) { ModulesManager::instence().open<WordCardTopicUI>(); }),
        EventSource::UI);
    apple = word("apple");
  }

  void TearDown() override {
    // The mode goes first, while the scene still stands: it was given a bare pointer to the
    // vehicle, and its callbacks point into this fixture.
    mode.reset();
    ContentStoreTest::TearDown();
  }

  /// A fresh engine and stage for the next row of a table.
  void restart() {
    // The test framework has already run SetUp once, so the first row too starts by taking a stage
    // down; the stage of the last row is left to the framework's own TearDown. The lists are
    // emptied between the two calls, which also drops whatever the teardown itself raised or
    // logged.
    FillBlankBattleTest::TearDown();
    raised.clear();
    hits.clear();
    reports.clear();
    progress.clear();
    log.clear();
    lives = 10;
    FillBlankBattleTest::SetUp();
  }

  std::shared_ptr<WordData> word(const std::string& en) {
    WordData data;
    data.id = "id-" + en;
    data.en = en;
    data.ch = "中" + en;
    // The fixture holds on to every record it makes, so a reference carried by a recorded event
    // can still be locked when turnLines reads it much later.
    records.push_back(ShareRecord(std::move(data)));
    return records.back();
  }

  /// Starts `Mode` on apple at the game point, turned by `rotation`, with the fixture's callbacks.
  template <class Mode = WordFillBlankMode>
  FillBlankBattleMode& start(bool last = false, glm::quat rotation = engine::quatFromEuler({0, 180, 0})) {
    auto made = std::make_shared<Mode>();
    // The fixture owns the running mode, and the next start replaces it, so the returned reference
    // holds only until then.
    mode = made;
    // The answer tells the mode whether the player lives on. With lives at 1, a damage of 1 leaves
    // 0 and returns false, which stops the mode; the default of 10 is more than any table here
    // uses up.
    made->onLifeHit = [this](int damage, float delay) {
      hits.push_back({damage, delay});
      lives -= damage;
      return lives > 0;
    };
    made->onGameEnd = [this](int fails) { reports.push_back(fails); };
    made->onProgress = [this](float value) { progress.push_back(value); };
    // The item takes its type from the mode itself, so the type seen in "triggerGame" follows the
    // template argument: 7 for the plain game, 8 for the one with the teleprompter.
    made->Init(car, std::make_shared<WordGameItem>(made->GetGameType(), apple), last, kGamePoint, rotation);
    made->StartGame(true);
    return *made;
  }
  // Waits for the state in which an answer is expected. A failed assertion here leaves only this
  // helper, so the calling test still goes on.
  void untilRecording() {
    ASSERT_TRUE(eng().runUntil([&] { return mode->state == BattleState::Recording; }, 3 * kFps));
  }
  // Rounds up, so a wait is never shorter than asked: 1.05 s is 31.5 frames and becomes 32, 2.05 s
  // becomes 62.
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * kFps))); }

  /// The open word card window, or null.
  static WordCardTopicUI* window() {
    ModulesManager& modules = ModulesManager::instence();
    // Asks whether the window is open before fetching it, so a window that is closed but still
    // held by the manager counts as none.
    return modules.isOpen<WordCardTopicUI>() ? modules.getModule<WordCardTopicUI>() : nullptr;
  }
  // Looked up afresh on each call, because the monster is destroyed with its game; null once it is
  // gone.
  engine::SceneObject* smoke() const {
    engine::SceneObject* object = mode->monsterObject.get();
    engine::Transform* found = object ? object->transform().find("Smoke") : nullptr;
    return found ? &found->sceneObject() : nullptr;
  }

  /// The recorded "triggerGame" and "refreshGameCount" events as lines ("triggerGame 7 apple", "refreshGameCount 3").
  std::vector<std::string> turnLines() const {
    // "endGame" is recorded too but left out here, since endGames counts it. A missing argument
    // becomes -1 or "(none)", so a malformed event shows up as a readable difference in the list.
    std::vector<std::string> out;
    for (const RaisedEvent& e : raised) {
      if (e.name == EventDefine::TRIGGER_GAME) {
        auto type = EventArg<GameType>(e.args, 0);
        auto ref = EventArg<ContentRef<WordData>>(e.args, 1);
        std::shared_ptr<WordData> record = ref ? ref->lock() : nullptr;
        out.push_back(core::format("triggerGame {0} {1}", type ? static_cast<int>(*type) : -1,
                                   record ? record->en : std::string("(none)")));
      } else if (e.name == EventDefine::REFRESH_GAME_COUNT) {
        out.push_back(core::format("refreshGameCount {0}", EventArg<int>(e.args, 0).value_or(-1)));
      }
    }
    return out;
  }
  int endGames() const { return static_cast<int>(RaisedNamed(raised, EventDefine::END_GAME).size()); }

  engine::SceneObject* vehicleObject = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  Vehicle* car = nullptr;
  std::vector<std::shared_ptr<WordData>> records;
  std::shared_ptr<WordData> apple;
  std::shared_ptr<FillBlankBattleMode> mode;
  std::vector<RaisedEvent> raised;
  // The damage and the delay of each life hit, in order.
  std::vector<std::pair<int, float>> hits;
  // The fail count given with each reported end. It stays empty when a game is stopped from
  // outside or by the last life.
  std::vector<int> reports;
  std::vector<float> progress;
  int lives = 10;
};

// ---- the answers -----------------------------------------------------------------

TEST_F(FillBlankBattleTest, ThreeRightAnswersWinWhateverWrongOnesComeBetween) {
  struct Case {
    const char* what;
    std::vector<float> scores;
    std::vector<std::string> turns;   // the window's events, from the start on
  };
  // In each turn the window event comes before the counter. In the second row the scores 0, 0, 100
  // give three openings in a row, and only the last of them is followed by "refreshGameCount 2".
  const std::string open = "triggerGame 7 apple";
  const Case cases[] = {
      {"three right", {100, 100, 100}, {open, "refreshGameCount 3", open, "refreshGameCount 2", open, "refreshGameCount 1"}},
      {"wrong ones first and between",
       {0, 0, 100, 0, 100, 100},
       {open, "refreshGameCount 3", open, open, open, "refreshGameCount 2", open, open, "refreshGameCount 1"}},
      {"a pass below 100 counts as right", {60, 100, 75}, {open, "refreshGameCount 3", open, "refreshGameCount 2", open,
                                                           "refreshGameCount 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start();
    untilRecording();
    int wrong = 0;
    for (float score : c.scores) {
      ASSERT_EQ(mode->state, BattleState::Recording);
      mode->ReceiveScore(score);
      wrong += score < 60 ? 1 : 0;
      // Steps just past the wait that follows the answer, 2 s after a wrong one and 1 s after a
      // right one, so the next score meets a mode that is recording again.
      seconds(score < 60 ? 2.05 : 1.05);
    }
    EXPECT_EQ(turnLines(), c.turns) << "no window after the third right answer; no counter after a wrong one";
    EXPECT_EQ(mode->state, BattleState::Finishing);
    ASSERT_EQ(progress.size(), 3u) << "progress only after right answers";
    // The values fit 0.3 + 0.7 * n / 3 for the n-th right answer: 0.3 + 0.2333 = 0.5333 after the
    // first and 1.0 after the third.
    const float expected[] = {0.5333f, 0.7667f, 1.0f};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(progress[i], expected[i], 1e-3f) << i;
    EXPECT_EQ(static_cast<int>(hits.size()), wrong);
    EXPECT_EQ(mode->failCount, wrong);
    EXPECT_TRUE(reports.empty()) << "the finish waits a second";
    // The third right answer is followed by two waits: the usual second, already stepped in the
    // loop, and then this one, after which the fails are reported.
    seconds(1.0);
    EXPECT_EQ(reports, std::vector<int>{wrong});
    EXPECT_EQ(endGames(), 1);
  }
}

TEST_F(FillBlankBattleTest, AWrongAnswerSmokesShakesAndCostsALifeUntilTheNextTurn) {
  start();
  untilRecording();
  ASSERT_NE(smoke(), nullptr) << "the template's smoke";
  EXPECT_FALSE(smoke()->activeSelf());
  // Taken once the mode is recording, when the camera has reached its combat place, so a later
  // difference comes from the shake and not from the move there.
  const glm::vec3 cameraAt = cameraObject->transform().position();
  mode->ReceiveScore(0);
  EXPECT_EQ(hits, (std::vector<std::pair<int, float>>{{1, 0.0f}})) << "one life, shown at once";
  EXPECT_TRUE(smoke()->activeSelf());
  EXPECT_TRUE(log.contains(kWrongLog));
  frames(3);
  EXPECT_GT(glm::distance(cameraObject->transform().position(), cameraAt), 1e-3f) << "the camera shakes";
  // With the three frames above this makes 57 frames, 1.9 s, still inside the 2 s wait; the next
  // 0.3 s go past it.
  seconds(1.8);
  EXPECT_TRUE(smoke()->activeSelf()) << "smoking through the wait";
  seconds(0.3);
  EXPECT_FALSE(smoke()->activeSelf()) << "cleared as the window opens again";
  EXPECT_EQ(mode->state, BattleState::Recording);

  mode->ReceiveScore(100);
  EXPECT_FALSE(smoke()->activeSelf());
  EXPECT_EQ(hits.size(), 1u) << "a right answer costs nothing";
  EXPECT_EQ(static_cast<int>(log.count(kWrongLog)), 1);
}

// Follows the window object itself through a whole game, with a wrong answer in the middle, to
// show that each turn gets a new window rather than the old one shown again.
TEST_F(FillBlankBattleTest, EveryAnswerClosesAndDestroysTheWindowAndANewOneOpensASecondOrTwoLater) {
  start();
  untilRecording();
  struct Step {
    float score;
    double delay;    // until the window opens again; 0: it does not
  };
  const Step steps[] = {{100, 1.0}, {0, 2.0}, {100, 1.0}, {100, 0.0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(core::format("{0} then {1}", s.score, s.delay));
    WordCardTopicUI* before = window();
    ASSERT_NE(before, nullptr);
    // The bare pointer is good only for comparing while the window lives; the weak reference is
    // what can tell afterwards that it was destroyed.
    const core::WeakRef<WordCardTopicUI> old(before);
    const std::size_t opened = RaisedNamed(raised, EventDefine::TRIGGER_GAME).size();
    const double at = engine::Time::time();
    mode->ReceiveScore(s.score);
    // Stops 0.1 s before the wait ends. The last step has no reopening, but its window still
    // closes after a second, hence the 1.0 in place of 0.
    seconds((s.delay ? s.delay : 1.0) - 0.1);
    EXPECT_EQ(window(), before) << "the answer's window stays through the wait";
    seconds(0.2);
    // One more frame, so that a destruction put off to the end of a frame has also happened.
    frames(1);
    EXPECT_FALSE(old.get()) << "closed and destroyed, not only hidden";
    const std::vector<RaisedEvent> triggers = RaisedNamed(raised, EventDefine::TRIGGER_GAME);
    if (s.delay == 0.0) {
      EXPECT_EQ(triggers.size(), opened) << "the third right answer opens nothing";
      EXPECT_EQ(window(), nullptr);
      continue;
    }
    ASSERT_EQ(triggers.size(), opened + 1);
    EXPECT_NEAR(triggers.back().time - at, s.delay, 1.5 / kFps);
    ASSERT_NE(window(), nullptr) << "a new window";
    EXPECT_NE(window()->m_Iview.get(), nullptr) << "with its view";
  }
}

// Scores -1 after one right answer, so that a counter or progress wrongly reset or moved would
// show against values that are no longer the starting ones.
TEST_F(FillBlankBattleTest, AnAnswerWithoutAScoreReopensTheWindowAtNoCost) {
  start();
  untilRecording();
  mode->ReceiveScore(100);
  seconds(1.05);
  const std::vector<std::string> before = turnLines();
  WordCardTopicUI* shown = window();
  mode->ReceiveScore(-1);
  std::vector<std::string> expected = before;
  expected.push_back("triggerGame 7 apple");
  EXPECT_EQ(turnLines(), expected) << "at once, and no counter";
  EXPECT_EQ(mode->state, BattleState::Recording);
  // The same window, unlike after a scored answer: it is opened again without having been closed.
  EXPECT_EQ(window(), shown);
  seconds(3);
  EXPECT_EQ(turnLines(), expected) << "nothing follows";
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(mode->correctCount, 1);
  EXPECT_EQ(mode->failCount, 0);
  EXPECT_EQ(progress.size(), 1u);
  EXPECT_FALSE(smoke()->activeSelf());
}

// ---- the game types and the guide --------------------------------------------------------

TEST_F(FillBlankBattleTest, ThePlainAndTheTippedGameShareOneGuideAndSayWhichTheyAre) {
  const std::string guide = FillBlankBattleMode::GuideVideo;
  for (bool tipsFirst : {false, true}) {
    SCOPED_TRACE(tipsFirst ? "with tips first" : "plain first");
    restart();
    engine::Settings::deleteKey(FillBlankBattleMode::GuideKey);
    // The return type is spelled out because a plain lambda would deduce a value and try to copy
    // the mode instead of passing the reference on.
    auto playOne = [&](bool tips) -> FillBlankBattleMode& {
      return tips ? start<WordFillBlankWithTeleprompterMode>() : start<WordFillBlankMode>();
    };
    playOne(tipsFirst);
    // The guide video's name turning up in the log is the sign that the guide was asked for.
    ASSERT_TRUE(eng().runUntil([&] { return log.containsPart(guide); }, 2 * kFps)) << "the first shows it";
    frames(5);
    EXPECT_EQ(mode->state, BattleState::Initial) << "the game waits for the guide";
    EXPECT_TRUE(turnLines().empty()) << "no window under the guide";
    // The first game is ended while it still waits for its guide. Having been shown is therefore
    // enough for the second game to skip it, whichever of the two came first.
    mode->EndGame();
    log.clear();
    raised.clear();

    playOne(!tipsFirst);
    untilRecording();
    EXPECT_FALSE(log.containsPart(guide)) << "the second goes straight on";
    // The type of the second game, the one not named by tipsFirst: after the tipped game comes the
    // plain one, 7.
    const int type = tipsFirst ? 7 : 8;
    EXPECT_EQ(turnLines(), (std::vector<std::string>{core::format("triggerGame {0} apple", type), "refreshGameCount 3"}));
  }
}

// ---- the end -------------------------------------------------------------------------------

TEST_F(FillBlankBattleTest, TheLastGamesThirdRightAnswerSpeaksTheVictoryAndTheMonsterVanishesWithoutADeath) {
  for (bool last : {true, false}) {
    SCOPED_TRACE(last ? "the mission's last game" : "a game before the last");
    restart();
    start(last);
    untilRecording();
    // A weak reference, so the test can see the monster go without keeping it alive.
    const core::WeakRef<engine::SceneObject> monster = mode->monsterObject;
    const glm::vec3 at = monster.get()->transform().position();
    for (int i = 0; i < 3; ++i) {
      mode->ReceiveScore(100);
      seconds(1.05);
    }
    // Exactly one of the two lines is expected: the final victory for the last game, the clean win
    // for an earlier one, here without a single fail.
    EXPECT_EQ(log.contains(dialogueLog(BattleGameMode::FinalVictoryLine)), last);
    EXPECT_EQ(log.contains(dialogueLog(BattleGameMode::CleanWinLine)), !last);
    ASSERT_NE(monster.get(), nullptr) << "standing, unhurt, until the game ends";
    EXPECT_TRUE(monster.get()->activeSelf());
    EXPECT_TRUE(engine::approximately(monster.get()->transform().position(), at));
    seconds(1.0);
    frames(1);
    EXPECT_EQ(reports, std::vector<int>{0});
    EXPECT_EQ(monster.get(), nullptr) << "gone with the game";
    EXPECT_EQ(mode->monsterObject.get(), nullptr);
  }
}

// The wrong answer leaves a 2 s wait running, with a closing and a new turn due at its end; ending
// the game has to cancel both.
TEST_F(FillBlankBattleTest, EndGameInsideTheWaitDestroysTheMonsterLeavesTheWindowAndRunsNoTurn) {
  start();
  untilRecording();
  const core::WeakRef<engine::SceneObject> monster = mode->monsterObject;
  mode->ReceiveScore(0);
  WordCardTopicUI* shown = window();
  ASSERT_NE(shown, nullptr);
  const std::size_t turns = turnLines().size();
  mode->EndGame();
  frames(1);
  EXPECT_EQ(monster.get(), nullptr);
  EXPECT_EQ(mode->state, BattleState::Stopped);
  EXPECT_EQ(endGames(), 1);
  EXPECT_EQ(window(), shown) << "the end leaves the window to the mission";
  // Longer than the wait that was cut off, so a turn still pending would have come by now.
  seconds(3);
  EXPECT_EQ(turnLines().size(), turns) << "no turn after the end";
  EXPECT_EQ(window(), shown);
  mode->EndGame();
  EXPECT_EQ(endGames(), 1) << "once";
  EXPECT_TRUE(reports.empty()) << "an ended game is not reported";
}

TEST_F(FillBlankBattleTest, TheLastLifeStopsTheModeSoAResumeCannotReopenTheWindow) {
  // Set before the answer, as the life callback reads it when the hit arrives: 1 - 1 = 0 makes it
  // return false.
  lives = 1;
  start();
  untilRecording();
  mode->ReceiveScore(0);
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_EQ(mode->state, BattleState::Stopped);
  EXPECT_TRUE(smoke()->activeSelf()) << "the wrong answer still shows";
  const std::vector<std::string> turns = turnLines();
  WordCardTopicUI* shown = window();
  // Waits past the moment the next turn would have come, then pauses and resumes, so both ways
  // back into a turn are tried.
  seconds(3);
  mode->Pause();
  mode->Resume();
  seconds(3);
  EXPECT_EQ(turnLines(), turns) << "the window is not reopened behind the failed screen";
  EXPECT_EQ(window(), shown);
  mode->ReceiveScore(100);
  seconds(2);
  EXPECT_EQ(mode->correctCount, 0) << "later answers do nothing";
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(reports.empty());
}

// ---- no pressing ----------------------------------------------------------------------------

TEST_F(FillBlankBattleTest, NoIdleChainAndNoGestureListener) {
  start();
  untilRecording();
  // Checked while the mode is recording, when a battle that listens for presses would have its
  // listener in place.
  EXPECT_EQ(gui::GestureRecognizer::instance().onGesture.aliveCount(), 0u);
  seconds(15);   // longer than a taunt and an attack together
  EXPECT_EQ(mode->idleTimer, nullptr);
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(smoke()->activeSelf()) << "no taunt";
  // A finger on the monster: a gesture nobody hears.
  ScenePress press;
  // The press is aimed at the monster through the vehicle's camera, so it would hit if anything
  // were listening.
  press.begin(*mode->monsterObject.get(), *car->cam());
  frames(10);
  press.end();
  frames(2);
  EXPECT_EQ(mode->state, BattleState::Recording);
  // Only the opening window and the first counter of 3.
  EXPECT_EQ(turnLines().size(), 2u);
}

// ---- the camera -----------------------------------------------------------------------------

TEST_F(FillBlankBattleTest, TheCombatCameraStandsEightBeforeTheTurnedMonsterAtTheVehicleCamerasHeight) {
  // The vehicle off the game point's axis, above its ground, and the game point turned away: only the turn
  // faces the monster to it, and the camera's height is the vehicle camera's, not the monster's.
  vehicleObject->transform().setPosition({6, 1.5f, 0});
  // A frame for the vehicle to bring its camera along to the new place before the height is read.
  frames(1);
  // Read before the game starts, because the battle then moves this same camera. Being above 1, it
  // cannot be mistaken for the game point's own height of 0.
  const float height = car->cameraPosY();
  ASSERT_GT(height, 1.0f);
  // The identity rotation, w first: it faces +z, away from the vehicle, so a monster that was not
  // turned would fail the check.
  start(false, glm::quat(1, 0, 0, 0));
  const engine::Transform& monster = mode->monsterObject.get()->transform();
  // From the game point (0, 0, 10) to the vehicle (6, 1.5, 0) with the height left out, which
  // gives about (0.514, 0, -0.857).
  const glm::vec3 facing = glm::normalize(glm::vec3(6, 0, -10));
  EXPECT_LT(glm::distance(monster.forward(), facing), 1e-4f) << "turned to the vehicle, level";
  EXPECT_TRUE(engine::approximately(monster.position(), kGamePoint)) << "at the game point";
  untilRecording();

  // Eight units along that direction puts the camera at about x 4.12 and z 3.14; the height is
  // then replaced by the vehicle camera's.
  glm::vec3 expected = kGamePoint + 8.0f * facing;
  expected.y = height;
  const engine::Transform& camera = cameraObject->transform();
  EXPECT_LT(glm::distance(camera.position(), expected), 1e-3f);
  const glm::vec3 look = glm::normalize(kGamePoint + glm::vec3(0, 2, 0) - expected);
  EXPECT_LT(glm::distance(camera.forward(), look), 1e-3f) << "looking at the monster, 2 above its feet";
  // The camera's right-hand axis has to be level, which the position and forward checks alone
  // would not show.
  EXPECT_NEAR(glm::dot(camera.rotation() * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-4f) << "no roll";
}

}  // namespace
