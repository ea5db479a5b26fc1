// The word battle on its small stage: where the areas and the combat
// camera stand, which area each monster takes, a kill holding its area
// until retired, the progress of the kills, a fail's life and copy, the
// attack that switches the colliders off, a lost evaluation, the idle
// chain, the pool given back at the end (or short from the start), the
// last life, the press through the camera and the automatic play.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WordBattleFixture.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "missions/modes/WordDirectReadMode.h"
#include "missions/modes/WordReviewReadMode.h"
#include "platform/engine/PoseMath.h"

namespace {

using namespace word_battle_test;
using State = CardMoveMonoBase::State;

// Adds the one-word start, the collider check and the sleeping-pool check to the fixture, which
// supplies the stage, the pool and the recorders (events, hits, tips, progress, reports) that the
// tests read. Those recorders keep growing during a test, so many tests clear events just before
// the step they examine.
class WordBattleTest : public WordBattleFixture {
 protected:
  // Returns once the first turn is open, so the times in the tests count from about the start of
  // play. The mode is also reachable through the fixture's mode pointer, which is why most callers
  // drop the returned reference.
  WordDirectReadMode& startDirect(bool last = false) {
    WordDirectReadMode& m = startOn<WordDirectReadMode>(apple, last);
    untilPlaying();
    return m;
  }
  // The collider is dereferenced without a check, so the monster's object must carry a
  // BoxCollider.
  bool collidersEnabled(const CardMoveMonoBase& m) const {
    return m.sceneObject().getComponent<engine::BoxCollider>()->enabled();
  }
  /// Every pool object once, all asleep and hidden.
  void expectPoolAsleep() const {
    EXPECT_EQ(pool.size(), static_cast<std::size_t>(kPoolSize));
    // A set drops duplicates, so equal sizes mean that no monster was given back twice. The size
    // check above would miss that if another one were lost at the same time.
    EXPECT_EQ(std::set<engine::SceneObject*>(pool.begin(), pool.end()).size(), pool.size()) << "no object twice";
    for (engine::SceneObject* object : pool) {
      SCOPED_TRACE(object->name());
      auto* m = object->getComponent<CardMoveMonoBase>();
      EXPECT_EQ(m->state, State::Sleep);
      EXPECT_FALSE(object->activeSelf());
      // The test still owns the word through apple, so this looks for a cleared link and not for a
      // record that merely expired.
      EXPECT_FALSE(IsPresent(m->data));
    }
  }

  // Monsters reach their word through a pointer that has to be locked, so this member keeps the
  // record alive for the whole test and gives the copy test something to compare with.
  std::shared_ptr<WordData> apple = word("apple");
};

// ---- areas -------------------------------------------------------------------

TEST_F(WordBattleTest, TheAreasAndTheCameraStandBehindTheGamePointSeenFromTheVehicle) {
  startDirect();
  // The game point (0, 0, 10) faces the vehicle at the origin: forward is -Z, right is -X.
  struct Row {
    glm::vec3 centre;
    glm::vec3 extents;
    int priority;
    int capacity;
  };
  // Depth is added to the game point's z of 10: the main area lies 4 behind it at z 14, the other
  // three 12 behind it at z 22. The flanks stand 8 to either side, and x -8 is the game point's
  // right. Read as half sizes, the extents let the areas meet without overlapping: the main one
  // spans z 12 to 16, the others z 16 to 28.
  const Row rows[] = {{{0, 0, 14}, {4, 0, 2}, 0, 1},
                      {{-8, 0, 22}, {4, 0, 6}, 1, 100},
                      {{8, 0, 22}, {4, 0, 6}, 1, 100},
                      {{0, 0, 22}, {4, 0, 6}, 2, 100}};
  ASSERT_EQ(mode->areas.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const SimpleArea& area = *mode->areas[i];
    // Compared with a tolerance because the centre is worked out from the game point's pose,
    // whereas the extents are expected exactly as listed.
    EXPECT_TRUE(engine::approximately(area.center(), rows[i].centre));
    EXPECT_EQ(area.extents(), rows[i].extents);
    EXPECT_EQ(area.priority(), rows[i].priority);
    EXPECT_EQ(area.maxCount(), rows[i].capacity);
  }
  // 4 along the game point's forward and 3.2 up, looking back over it at the areas.
  const engine::Transform& camera = cameraObject->transform();
  EXPECT_LT(glm::distance(camera.position(), glm::vec3(0, 3.2f, 6)), 1e-3f);
  EXPECT_LT(glm::distance(camera.forward(), glm::vec3(0, 0, 1)), 1e-3f);
}

TEST_F(WordBattleTest, MonstersFillTheMainAreaOnceThenTheFlanksTheRearAndTheLeastFilled) {
  startDirect();
  // Three monsters go out at the start: one takes the main area, which has room for one, and the
  // next two take a flank each.
  EXPECT_EQ(livingAreas(), (std::vector<int>{0, 1, 2}));
  // Every fail splits a copy off while fewer than six live; the copies go to the rear, then the
  // least-filled area in list order, never into the occupied main area.
  const std::vector<std::vector<int>> after = {{0, 1, 2, 3}, {0, 1, 2, 3, 1}, {0, 1, 2, 3, 1, 2}, {0, 1, 2, 3, 1, 2}};
  // Before the first fail the counts are 1, 1, 1, 0, so the copy takes the empty rear. Then all
  // four hold one and the main area is full, so area 1 comes first in list order, then area 2. The
  // fourth fail finds six alive and adds nobody, hence the repeated last row.
  for (const std::vector<int>& expected : after) {
    SCOPED_TRACE(expected.size());
    read(30);
    EXPECT_EQ(livingAreas(), expected);
  }
  // Six monsters in all, the rear still with one, while four fails were counted: a fail without a
  // copy still costs a life.
  EXPECT_EQ(areaCounts(), (std::vector<int>{1, 2, 2, 1}));
  EXPECT_EQ(hits.size(), 4u);
  EXPECT_EQ(mode->failCount, 4);
}

TEST_F(WordBattleTest, AKilledMonsterHoldsItsAreaUntilRetiredAndALivingOneDashesIntoTheMainArea) {
  startDirect();
  CardMoveMonoBase& first = living(0);
  ASSERT_EQ(areaIndexOf(first), 0);
  press(first);
  release();
  mode->ReceiveScore(80);
  // Out of the living at once, but still counted in the main area.
  EXPECT_EQ(mode->monsters.size(), 2u);
  EXPECT_EQ(mode->FindMainAreaMonster(), nullptr);
  // Area 0 still counts the killed monster although just two are living. Freeing it at once would
  // let another monster dash in before the killed one has left.
  EXPECT_EQ(areaCounts(), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_NE(mode->PickArea(), mode->areas[0]) << "the main area is still full";

  seconds(1.0);
  ASSERT_EQ(mode->state, BattleState::Playing);
  EXPECT_EQ(first.activeArea, nullptr);
  EXPECT_EQ(first.state, State::Sleep);
  // Retired objects join at the back, so the ones already waiting in the pool stand ahead of this
  // one.
  EXPECT_EQ(pool.back(), &first.sceneObject()) << "back at the pool's end";
  CardMoveMonoBase* next = mode->FindMainAreaMonster();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(areaCounts()[0], 1);
  // The flanks held two before and hold one now, so the place was filled by moving a living
  // monster and not by sending out a new one.
  EXPECT_EQ(areaCounts()[1] + areaCounts()[2], 1) << "it came from a flank";
  seconds(2.0);
  EXPECT_LT(glm::distance(next->sceneObject().transform().position(), mode->areas[0]->center()), 0.3f)
      << "dashed to the main area's centre within 2 s";
}

// ---- the readings -----------------------------------------------------------

TEST_F(WordBattleTest, KillingEveryMonsterWinsAndReportsTheProgressOfEachKill) {
  struct Case {
    const char* what;
    std::vector<float> scores;
    std::vector<float> progress;
    int fails;
  };
  // The expected values fit 0.3 + 0.7 * kills / monsters sent out so far. With three monsters the
  // first kill gives 0.3 + 0.2333 = 0.5333; after a copy there are four, so it gives 0.3 + 0.175 =
  // 0.475. The fail itself reports no progress, so five scores give four values.
  const Case cases[] = {
      {"three passes", {80, 80, 80}, {0.5333f, 0.7667f, 1.0f}, 0},
      {"a copy makes the later steps smaller; the last kill still reports 1", {30, 80, 80, 80, 80},
       {0.475f, 0.65f, 0.825f, 1.0f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Progress and reports are compared as whole lists, so a case must not inherit entries from
    // the one before it.
    restartEngineState();
    startDirect();
    for (float score : c.scores) read(score);
    EXPECT_EQ(mode->state, BattleState::Finishing);
    ASSERT_EQ(progress.size(), c.progress.size());
    for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], c.progress[i], 1e-3f) << i;
    EXPECT_TRUE(reports.empty()) << "the finish waits a second";
    seconds(1.0);
    EXPECT_EQ(reports, std::vector<int>{c.fails});
    EXPECT_EQ(count("endGame"), 1);
    expectPoolAsleep();
  }
}

TEST_F(WordBattleTest, AFailCostsALifeAtOnceSplitsACopyOfTheSameWordAndTheNextTurnComesASecondLater) {
  startDirect();
  CardMoveMonoBase& source = living(0);
  press(source);
  release();
  events.clear();
  mode->ReceiveScore(30);
  EXPECT_EQ(hits, (std::vector<std::pair<int, float>>{{1, 0.0f}})) << "one life, shown at once";

  // The strike back: every collider off for its 0.5 s, so presses find nothing.
  seconds(0.3);
  // Looks at 0.3 s, well inside the 0.5 s attack. The colliders of all the living are off, not
  // just the attacker's, so the child cannot start a reading with another monster meanwhile.
  for (const auto& ref : mode->monsters) EXPECT_FALSE(collidersEnabled(*ref.get()));
  EXPECT_EQ(source.state, State::Attack);
  touch(living(1));
  untouch(living(1));
  EXPECT_EQ(mode->state, BattleState::AfterScore);
  EXPECT_TRUE(eventsStartingWith("attackTrigger").empty());
  EXPECT_EQ(mode->monsters.size(), 3u);
  // Taken shortly before the copy appears, because the source may have moved by the time the two
  // positions are compared. That is also why the check allows half a unit.
  const glm::vec3 from = source.sceneObject().transform().position();

  // At the attack's end (0.5 s) the copy splits off where the source stands.
  ASSERT_TRUE(eng().runUntil([&] { return mode->monsters.size() == 4u; }, kFps / 3));
  for (const auto& ref : mode->monsters) EXPECT_TRUE(collidersEnabled(*ref.get()));
  CardMoveMonoBase& copy = living(3);
  EXPECT_EQ(copy.data.lock(), apple) << "the copy shares the record";
  EXPECT_LT(glm::distance(copy.sceneObject().transform().position(), from), 0.5f) << "it splits off the source";
  seconds(0.4);   // about 0.9 s after the score
  EXPECT_EQ(mode->state, BattleState::AfterScore);
  EXPECT_TRUE(events.empty()) << "no turn yet";

  // Brings the time to about 1.35 s after the score, past the one-second wait that was still
  // running at 0.9 s.
  seconds(0.45);
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_EQ(events, std::vector<std::string>{"triggerGame 5 apple"});
  EXPECT_EQ(source.state, State::Move) << "the failed monster roams again";
  press(source);
  EXPECT_EQ(mode->state, BattleState::Recording) << "and may be pressed again";
}

TEST_F(WordBattleTest, ALostEvaluationLetsTheMonsterRoamAgainAndHidesItsTip) {
  startDirect();
  CardMoveMonoBase& m = living(0);
  press(m);
  mode->ShowMonsterTip();
  EXPECT_EQ(tips, std::vector<std::string>{"show apple|中apple en"});
  EXPECT_EQ(m.state, State::Lock);
  release();
  events.clear();
  // A negative score stands for a lost evaluation. It is neither a pass nor a fail: play resumes
  // in the same call, with no answer delay, no life taken and no new triggerGame.
  mode->ReceiveScore(-1);
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_EQ(m.state, State::Move);
  EXPECT_EQ(tips.back(), "hide");
  // Long enough for a delayed turn or strike to show up, yet short of the 5 s at which the idle
  // taunt would begin.
  seconds(2);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(mode->failCount + mode->correctCount, 0);
  EXPECT_EQ(mode->monsters.size(), 3u);
}

TEST_F(WordBattleTest, TriggerGameNamesTheFirstLivingMonsterNotThePressedOne) {
  auto words = std::vector<std::shared_ptr<WordData>>{word("ant"), word("bee"), word("cat"), word("dog")};
  startOnList<WordReviewReadMode>(words);
  untilPlaying();
  EXPECT_EQ(eventsStartingWith("triggerGame"), std::vector<std::string>{"triggerGame 6 ant"});
  events.clear();
  // Presses the second monster on purpose: attackTrigger names the pressed word, bee, while
  // triggerGame goes by the head of the living list.
  press(living(1));
  EXPECT_EQ(events, std::vector<std::string>{"attackTrigger true bee"});
  release();
  mode->ReceiveScore(80);
  seconds(1.1);
  // With bee killed, ant is still first in the list, so the new turn announces the same word
  // again.
  EXPECT_EQ(eventsStartingWith("triggerGame"), std::vector<std::string>{"triggerGame 6 ant"});
}

TEST_F(WordBattleTest, PressesAndReleasesOutOfTurnDoNothing) {
  startDirect();
  events.clear();
  release();
  EXPECT_TRUE(events.empty()) << "a release before any press";
  press(living(0));
  release();
  press(living(1));
  release();
  // The second press and release add nothing, since a reading is already in evaluation. The other
  // monster is not locked either and goes on roaming.
  EXPECT_EQ(events, (std::vector<std::string>{"attackTrigger true apple", "attackTrigger false"}))
      << "a second press while the reading is evaluated";
  EXPECT_EQ(mode->state, BattleState::Evaluating);
  EXPECT_EQ(living(1).state, State::Move);
}

// ---- the idle chain -------------------------------------------------------------

TEST_F(WordBattleTest, AnIdleChildIsTauntedAfterFiveSecondsAndAttackedFiveLater) {
  startDirect();
  CardMoveMonoBase* main = mode->FindMainAreaMonster();
  ASSERT_NE(main, nullptr);
  std::vector<State> attackerAtHit;
  std::vector<bool> collidersAtHit;
  // Replaces the fixture's callback, so it has to fill hits itself for the checks below. It also
  // records the monster's state at the moment the life is taken, which fixes the order: colliders
  // off, then the life, then the attack.
  mode->onLifeHit = [&](int damage, float delay) {
    hits.push_back({damage, delay});
    attackerAtHit.push_back(main->state);
    collidersAtHit.push_back(collidersEnabled(*main));
    return true;
  };
  seconds(4.9);
  EXPECT_FALSE(main->isFart());
  seconds(0.2);
  EXPECT_TRUE(main->isFart()) << "the taunt at 5 s";
  seconds(4.8);
  EXPECT_TRUE(hits.empty());
  seconds(0.2);
  ASSERT_EQ(hits, (std::vector<std::pair<int, float>>{{1, 0.0f}})) << "the attack at 10 s";
  EXPECT_EQ(attackerAtHit, std::vector<State>{State::Move}) << "the life goes before the attack";
  EXPECT_EQ(collidersAtHit, std::vector<bool>{false});
  EXPECT_EQ(main->state, State::Attack);
  EXPECT_FALSE(main->isFart());

  // The attack is in turn time: the colliders are off, so a press finds nothing.
  events.clear();
  touch(*main);
  untouch(*main);
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_TRUE(events.empty());

  seconds(0.6);
  EXPECT_TRUE(collidersEnabled(*main));
  EXPECT_EQ(main->state, State::Move);
  // An idle attack takes a life but does not count as a failed reading.
  EXPECT_EQ(mode->failCount, 0);
  EXPECT_EQ(mode->streak, 0);
  // Ends about 20.7 s after the start. A second round of 5 s taunt and 5 s wait fits even if it is
  // counted from the end of the first attack at 10.5 s.
  seconds(10.0);
  EXPECT_EQ(hits.size(), 2u) << "the chain repeats while lives remain";
}

TEST_F(WordBattleTest, WithTheMainAreaMonsterStillSmokingTheNextTurnAttacksAfterFiveSeconds) {
  startDirect();
  CardMoveMonoBase* main = mode->FindMainAreaMonster();
  seconds(5.1);
  ASSERT_TRUE(main->isFart());
  CardMoveMonoBase& flank = living(1);
  press(flank);
  release();
  mode->ReceiveScore(80);
  EXPECT_TRUE(main->isFart()) << "a press elsewhere leaves the smoke";
  seconds(1.0);
  ASSERT_EQ(mode->state, BattleState::Playing);
  // Now about 10.9 s after the start. Had the old chain kept running, its attack would have come
  // at 10 s, so the wait is counted afresh from the new turn.
  seconds(4.8);
  EXPECT_TRUE(hits.empty());
  seconds(0.3);
  EXPECT_EQ(hits.size(), 1u) << "no second taunt first";
}

TEST_F(WordBattleTest, WithNobodyInTheMainAreaTheChainRestsUntilTheNextTurn) {
  startDirect();
  CardMoveMonoBase& main = *mode->FindMainAreaMonster();
  // Moving the monster by hand empties the main area in the middle of a turn. No other monster
  // steps up, because that happens when a turn begins.
  main.EnterArea(mode->areas[3]);
  // Enough time for two full rounds of the chain, had it been running.
  seconds(25);
  EXPECT_TRUE(hits.empty());
  for (const auto& ref : mode->monsters) EXPECT_FALSE(ref.get()->isFart());

  main.EnterArea(mode->areas[0]);
  press(main);
  release();
  // A lost evaluation is the quickest way to a new turn here, as it changes neither the lives nor
  // the monsters. Returning to the main area alone is not what restarts the chain.
  mode->ReceiveScore(-1);
  seconds(5.1);
  EXPECT_TRUE(main.isFart()) << "the chain starts again with the turn";
  seconds(5.0);
  EXPECT_EQ(hits.size(), 1u);
}

// ---- the end -------------------------------------------------------------------

TEST_F(WordBattleTest, TheEndPutsEveryMonsterBackToSleepAndLeavesThePoolWithTheMission) {
  struct Case {
    const char* what;
    std::vector<float> scores;   // read before the end; the last one not waited out
  };
  // The cases end the game with different work pending: none, a killed monster that has left the
  // living but still holds its area, a strike with the colliders off, and one more monster out
  // than at the start.
  const Case cases[] = {
      {"while playing", {}},
      {"inside the answer delay of a kill", {80}},
      {"during a fail's strike back", {30}},
      {"with a copy out", {30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    startDirect();
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      press(living(0));
      release();
      mode->ReceiveScore(c.scores[i]);
      // 1.1 s lets the one-second answer delay pass, so the next press falls in a new turn. After
      // the last score 0.3 s stops short of it, and also short of the end of the 0.5 s strike.
      seconds(i + 1 < c.scores.size() ? 1.1 : 0.3);
    }
    events.clear();
    mode->Stop();
    mode->EndGame();
    EXPECT_EQ(events, std::vector<std::string>{"endGame"});
    EXPECT_FALSE(mode->HasMonsterPool());
    EXPECT_TRUE(mode->monsters.empty());
    EXPECT_TRUE(mode->areas.empty());
    // Longer than the answer delay and the strike, so any timer that outlived the end would show
    // up in events.
    seconds(2);
    EXPECT_EQ(events, std::vector<std::string>{"endGame"}) << "nothing of the old game after it";
    expectPoolAsleep();

    // The mission's next word game finds its six.
    events.clear();
    // The engine state is deliberately not restarted, so this game draws from the pool that the
    // ended one gave back: three go out and three stay.
    startDirect();
    EXPECT_EQ(mode->monsters.size(), 3u);
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_EQ(livingAreas(), (std::vector<int>{0, 1, 2}));
  }
}

TEST_F(WordBattleTest, APoolTooSmallSendsOutWhatItHasAndTheGameStillPlays) {
  // Fewer than the three monsters a game sends out, so the shortage shows at the very start.
  pool.resize(2);
  startDirect();
  EXPECT_EQ(mode->monsters.size(), 2u);
  EXPECT_TRUE(log.containsPart("the monster pool is empty"));
  read(30);   // no object left for the copy
  EXPECT_EQ(mode->monsters.size(), 2u);
  read(80);
  read(80);
  seconds(1.0);
  // Two kills are enough to finish, as the win depends on the monsters that actually went out. The
  // single fail is reported even though it produced no copy.
  EXPECT_EQ(reports, std::vector<int>{1});
}

TEST_F(WordBattleTest, TheLastLifeStopsTheGameWithoutAnotherTurn) {
  // Set before the start so that the first fail already takes the last life.
  lives = 1;
  startDirect();
  CardMoveMonoBase& m = living(0);
  press(m);
  release();
  events.clear();
  mode->ReceiveScore(30);
  EXPECT_TRUE(mode->IsStopped());
  seconds(3);
  EXPECT_TRUE(events.empty()) << "no next turn";
  touch(living(0));
  EXPECT_TRUE(events.empty()) << "the presses are off";
  untouch(living(0));
  // With the 3 s above this makes 15 s, past the 10 s at which an idle attack would strike. The
  // one hit is that of the fail.
  seconds(12);
  EXPECT_EQ(hits.size(), 1u) << "no idle attack either";
}

// ---- the press through the camera and the automatic play ---------------------------

TEST_F(WordBattleTest, AFingerOnAMonsterPressesItAndLettingGoReleases) {
  startDirect();
  events.clear();
  // The point is 8 above the centre of the main area, so the camera's ray passes over the monsters
  // and the touch finds none.
  gui::UIRoot::inst().touchBegin(stagePointOf({0, 8, 14}));   // above the monsters
  gui::UIRoot::inst().touchEnd(stagePointOf({0, 8, 14}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(mode->state, BattleState::Playing);

  CardMoveMonoBase& main = *mode->FindMainAreaMonster();
  // A copy taken before the touch, because the press enlarges the monster by 5 percent and the
  // release must bring back exactly this size.
  const glm::vec3 scale = main.sceneObject().transform().localScale();
  touch(main);
  EXPECT_EQ(mode->state, BattleState::Recording);
  EXPECT_EQ(mode->currentMonster.get(), &main);
  EXPECT_EQ(main.state, State::Lock);
  EXPECT_NEAR(main.sceneObject().transform().localScale().x, scale.x * 1.05f, 1e-4f);
  untouch(main);
  EXPECT_EQ(events, (std::vector<std::string>{"attackTrigger true apple", "attackTrigger false"}));
  EXPECT_EQ(mode->state, BattleState::Evaluating);
  EXPECT_NEAR(main.sceneObject().transform().localScale().x, scale.x, 1e-4f);
  EXPECT_EQ(main.state, State::Lock) << "held still until the score is handled";
}

TEST_F(WordBattleTest, TheAutomaticPlayPressesEveryFiveSecondsOnceStarted) {
  startDirect();
  events.clear();
  // Longer than the 5 s press interval, so a play that ran by itself would have pressed by now.
  seconds(6);
  EXPECT_TRUE(events.empty()) << "nothing starts it";
  mode->StartAutoPlay();
  // The interval runs from StartAutoPlay and not from the start of the game, with a small margin
  // for the frame step. The letting go follows within the next 3 s.
  seconds(5.05);
  EXPECT_EQ(events, std::vector<std::string>{"attackTrigger true apple"});
  seconds(3.0);
  EXPECT_EQ(events.back(), "attackTrigger false");
  mode->EndGame();
  // Cleared after EndGame, which records an event of its own. The 10 s that follow would hold two
  // more presses.
  events.clear();
  seconds(10);
  EXPECT_TRUE(events.empty()) << "the end stops it";
}

}  // namespace
