// The phrase battle on its small stage: three passes win whatever comes
// between, the counter it sends, the spoken lines and the run-away, a
// fail's life and the mushroom's growth, an idle attack, presses out of
// turn, a game without a mushroom, a retry during the finish, the combat
// camera and the press ray through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhraseBattleFixture.h"
#include "missions/modes/PhraseDirectReadMode.h"
#include "platform/engine/Layers.h"
#include "platform/engine/PoseMath.h"

namespace {

using namespace phrase_battle_test;

// Plays the direct-read game of a phrase battle with scripted scores and checks what comes out:
// the mode's state, the recorded events, the life hits, the end reports and the scene's objects. A
// turn is press, release and a score; stepping the clock then lets the reaction run, so the waits
// are part of what is checked. A score of 60 or more passes, a lower one fails, and -1 stands for
// a lost evaluation. Tests with a case table restart the engine state before a case starts its
// game, because events, hits and reports are compared as whole lists.
class PhraseBattleTest : public PhraseBattleFixture {
 protected:
  // Comes back only after untilPlaying, so a test may press at once. The flags say whether this is
  // the mission's last game and whether the mode is handed a mushroom.
  PhraseDirectReadMode& startDirect(bool last = false, bool withMushroom = true) {
    PhraseDirectReadMode& m = startOn<PhraseDirectReadMode>(apple, last, withMushroom);
    untilPlaying();
    return m;
  }
  /// The scores in order, each read and waited out; the last one only up to its next turn.
  void play(const std::vector<float>& scores) {
    // Written as i + 1 < size so that the last score is left for the lines below. The list must
    // hold at least one score, since back() is read without a check.
    for (std::size_t i = 0; i + 1 < scores.size(); ++i) read(scores[i]);
    press();
    release();
    mode->ReceiveScore(scores.back());
    // Kept short on purpose: after a winning pass the mode is just in Finishing, with the
    // run-away, the explosion and the report still ahead. A longer wait would run into what the
    // tests measure from here.
    seconds(scores.back() >= 60.0f ? 1.0 : 2.0);
  }

  // Held by the test itself, so the phrase outlives the games that restart with it.
  std::shared_ptr<PhraseData> apple = phrase("I like apples.");
};

TEST_F(PhraseBattleTest, ThreePassesWinAndTheCounterFollowsOnlyThePasses) {
  struct Case {
    const char* what;
    std::vector<float> scores;
    std::vector<std::string> counts;
    int fails;
  };
  // In the second case the counter starts at 3, the first 80 makes it 2, and the 30 sends 2 again.
  // The -1 sends nothing, the next 80 makes it 1, and two fails repeat 1. The completing 80 sends
  // nothing, which leaves six events and three fails.
  const Case cases[] = {
      {"three passes", {80, 80, 80}, {"refreshGameCount 3", "refreshGameCount 2", "refreshGameCount 1"}, 0},
      {"fails and a lost evaluation between",
       {80, 30, -1, 80, 30, 30, 80},
       {"refreshGameCount 3", "refreshGameCount 2", "refreshGameCount 2", "refreshGameCount 1", "refreshGameCount 1",
        "refreshGameCount 1"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    startDirect();
    play(c.scores);
    EXPECT_EQ(mode->state, BattleState::Finishing);
    EXPECT_EQ(eventsStartingWith("refreshGameCount"), c.counts) << "nothing after the completing pass";
    EXPECT_TRUE(reports.empty());
    seconds(1.6);
    // The report carries the number of fails, and the one-element list also shows that it came
    // once.
    EXPECT_EQ(reports, std::vector<int>{c.fails});
    EXPECT_EQ(count("endGame"), 1);
    EXPECT_EQ(mode->correctCount, 3);
  }
}

TEST_F(PhraseBattleTest, ALostEvaluationAsksAgainWithoutCountingOrCosting) {
  startDirect();
  press();
  release();
  // Drops the events of the press and release, so the comparison below sees only what the lost
  // evaluation sends.
  events.clear();
  mode->ReceiveScore(-1.0f);
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_EQ(events, std::vector<std::string>{"triggerGame 10 I like apples."}) << "the card again, the counter not";
  // Long enough for a fail's attack, which is over after about 2 s, and too short for the idle
  // attack, so a hit here could only come from the lost evaluation.
  seconds(3);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(mode->failCount, 0);
  press();
  EXPECT_EQ(mode->state, BattleState::Recording) << "the child may read again at once";
}

TEST_F(PhraseBattleTest, TheLinesAfterEachReadingAndTheRunAway) {
  struct Case {
    const char* what;
    std::vector<float> scores;
    bool last;
    int goods;
  };
  // Praise falls on an even streak unless that pass wins. For 80, 30, 80, 80 the streak runs 1, 0,
  // 1, 2, but the 2 is also the third pass, so there is none. For 30, 80, 80, 30, 80 it runs 0, 1,
  // 2, 0, 1, with praise at the 2.
  const Case cases[] = {
      {"the second pass in a row is praised, the completing third not", {80, 80, 80}, false, 1},
      {"a completing pass at an even streak is not praised", {80, 30, 80, 80}, false, 0},
      {"praise after a fail counts the streak anew", {30, 80, 80, 30, 80}, false, 1},
      {"the mission's last game", {80, 80, 80}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    startDirect(c.last);
    log.clear();
    play(c.scores);
    EXPECT_EQ(static_cast<int>(log.count(kGoodLog)), c.goods);
    EXPECT_EQ(log.contains(dialogueLog(PhraseBattleMode::RunAwayLine)), !c.last);
    EXPECT_EQ(log.contains(dialogueLog(BattleGameMode::FinalVictoryLine)), c.last);
    // Taken before the run-away, which begins about 0.5 s after play returns; taken later, it
    // would miss part of the way.
    const glm::vec3 before = monsterObject->transform().position();
    seconds(1.4);
    const float moved = glm::distance(monsterObject->transform().position(), before);
    if (c.last) {
      EXPECT_LT(moved, 1e-4f) << "the last monster stays to be beaten";
    } else {
      EXPECT_GT(moved, 1.0f) << "the monster runs away";
    }
  }
}

TEST_F(PhraseBattleTest, AFailCostsALifeAfterASecondAndGrowsTheMushroomUpToTwice) {
  startDirect();
  // A fail multiplies the scale by 1.2 up to a limit of 2: 1.728 would become 2.0736 and is held
  // at 2.0, and the fifth fail changes nothing more.
  const float expected[] = {1.2f, 1.44f, 1.728f, 2.0f, 2.0f};
  float previous = 1.0f;
  for (float scale : expected) {
    SCOPED_TRACE(scale);
    press();
    release();
    mode->ReceiveScore(30.0f);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back(), std::make_pair(1, 1.0f)) << "one life, shown after 1 s";
    // At 0.9 s the old scale must still stand; 1.2 s later the growth is finished and the mode
    // takes the next press.
    seconds(0.9);
    EXPECT_NEAR(mushroomScale(), previous, 1e-4f) << "the mushroom grows once the monster's attack is over";
    seconds(1.2);
    EXPECT_NEAR(mushroomScale(), scale, 1e-3f);
    previous = scale;
  }
  EXPECT_EQ(hits.size(), 5u);
  EXPECT_EQ(mode->failCount, 5);
}

TEST_F(PhraseBattleTest, AnIdleAttackCostsALifeButNeitherCountsNorGrows) {
  startDirect();
  // One pass first, so streak and correctCount stand at 1 and a reset or a count by the idle
  // attack would show.
  read(80);
  const auto countsBefore = eventsStartingWith("refreshGameCount");
  seconds(5.0 + 5.0 + 1.2);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], std::make_pair(1, 1.0f));
  EXPECT_EQ(mode->failCount, 0);
  EXPECT_EQ(mode->streak, 1);
  EXPECT_EQ(mode->correctCount, 1);
  EXPECT_FLOAT_EQ(mushroomScale(), 1.0f);
  EXPECT_EQ(eventsStartingWith("refreshGameCount"), countsBefore);
  seconds(11);
  EXPECT_EQ(hits.size(), 2u) << "the idle chain goes on while lives remain";
}

TEST_F(PhraseBattleTest, PressesAndReleasesOutOfTurnDoNothing) {
  startDirect();
  events.clear();
  release();
  EXPECT_TRUE(events.empty()) << "a release before any press";
  EXPECT_EQ(mode->state, BattleState::Playing);

  // Touches take stage coordinates, hence the conversion. The point near the screen's corner gives
  // a ray that misses the monster.
  gui::UIRoot::inst().touchBegin(stagePointOfScreen({1.0f, 1.0f}));
  gui::UIRoot::inst().touchEnd(stagePointOfScreen({1.0f, 1.0f}));
  EXPECT_TRUE(events.empty()) << "a press beside the monster";

  press();
  EXPECT_EQ(mode->state, BattleState::Recording);
  release();
  EXPECT_EQ(events, (std::vector<std::string>{"attackTrigger true I like apples.", "attackTrigger false"}));
  EXPECT_EQ(mode->state, BattleState::Evaluating);
  press();
  release();
  EXPECT_EQ(events.size(), 2u) << "a second press while the reading is evaluated";
  EXPECT_EQ(mode->state, BattleState::Evaluating);
}

TEST_F(PhraseBattleTest, AGameWithoutAMushroomPlaysThrough) {
  startDirect(false, false);
  // The fail comes first because it is the turn that would grow a mushroom; the win then runs the
  // finish without one.
  play({30, 80, 80, 80});
  seconds(1.6);
  EXPECT_EQ(reports, std::vector<int>{1});
  EXPECT_EQ(hits.size(), 1u);
  EXPECT_FALSE(mushroomObject->activeSelf()) << "a mushroom nobody handed over is left alone";
  EXPECT_FLOAT_EQ(mushroomScale(), 1.0f);
}

TEST_F(PhraseBattleTest, ARetryDuringTheFinishRunsNothingMoreOfTheOldGame) {
  struct Case {
    double after;        // seconds from the winning turn to the retry
    bool ranAway;        // the run-away (0.5 s) came before
    bool exploding;      // the explosion (1 s, shrinking 0.4 s) runs at the retry
  };
  // The three retries fall before the run-away, between the run-away and the explosion, and inside
  // the explosion's span from 1.0 to 1.4 s.
  const Case cases[] = {{0.3, false, false}, {0.8, true, false}, {1.2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    restartEngineState();
    startDirect();
    play({80, 80, 80});
    ASSERT_EQ(mode->state, BattleState::Finishing);
    const glm::vec3 at = monsterObject->transform().position();
    seconds(c.after);
    EXPECT_EQ(glm::distance(monsterObject->transform().position(), at) > 0.1f, c.ranAway);
    // While it plays, the explosion has no parent, so a missing parent and the active flag must
    // agree.
    EXPECT_EQ(explosionObject->transform().parent() == nullptr, c.exploding);
    EXPECT_EQ(explosionObject->activeSelf(), c.exploding);

    mode->Stop();
    mode->EndGame();
    const glm::vec3 stopped = monsterObject->transform().position();
    // The report would be due within 1.6 s of the winning turn, so 3 s outlasts whatever the old
    // game still had scheduled.
    seconds(3);
    EXPECT_TRUE(reports.empty()) << "no report of the old game";
    if (!c.ranAway) {
      EXPECT_LT(glm::distance(monsterObject->transform().position(), stopped), 1e-4f);
    }
    EXPECT_FALSE(monsterObject->activeSelf());
    // The explosion is back where the next game looks for it.
    engine::Transform& shroom = mushroomObject->transform();
    ASSERT_EQ(explosionObject->transform().parent(), &shroom);
    // Its place among the children counts as well as its parent: it has to be the last child
    // again.
    EXPECT_EQ(&shroom.child(shroom.childCount() - 1), &explosionObject->transform());
    EXPECT_FALSE(explosionObject->activeSelf());
    EXPECT_FALSE(mushroomObject->activeSelf());
    EXPECT_FLOAT_EQ(mushroomScale(), 1.0f);
    EXPECT_TRUE(engine::approximately(explosionObject->transform().localPosition(), {0, 0.5f, 0}));
  }
}

TEST_F(PhraseBattleTest, AWonGameExplodesTheMushroomAndPutsTheExplosionBack) {
  startDirect();
  play({80, 80, 80});
  // Just past the explosion's start at 1 s; the 0.35 s after it reach 1.4 s, when the shrinking to
  // 0.7 has ended.
  seconds(1.05);
  EXPECT_TRUE(explosionObject->activeSelf());
  EXPECT_EQ(explosionObject->transform().parent(), nullptr) << "out of the mushroom while it shrinks";
  seconds(0.35);
  EXPECT_NEAR(mushroomScale(), 0.7f, 1e-3f);
  EXPECT_EQ(explosionObject->transform().parent(), &mushroomObject->transform());
  EXPECT_EQ(explosionObject->transform().localScale(), glm::vec3(2.0f));
  seconds(0.2);
  EXPECT_EQ(reports, std::vector<int>{0});
}

TEST_F(PhraseBattleTest, TheCombatCameraStandsInFrontOfTheTurnedMonster) {
  struct Case {
    float boundsHeight;
    float s;
  };
  const Case cases[] = {{2.0f, 2.5f}, {4.0f, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boundsHeight);
    restartEngineState();
    // Three units of height between vehicle and monster would tilt the monster if it turned
    // straight towards the vehicle; the expected direction below stays level.
    vehicleObject->transform().setPosition({0, 3, 0});   // the monster turns only about its upright axis
    monster->boundsSize.y = c.boundsHeight;
    // The collider is resized with the bounds, standing on the monster's origin, because the press
    // at the end has to hit it.
    monsterObject->getComponent<engine::BoxCollider>()->setLocalBox(
        engine::Bounds({0, c.boundsHeight / 2, 0}, {2, c.boundsHeight, 1}));
    auto made = std::make_shared<PhraseDirectReadMode>();
    start(made, std::make_shared<PhraseGameItem>(GameType::PhraseDirectRead, apple), false, true, {6, 0, 8});
    untilPlaying();

    const glm::vec3 toVehicle{-0.6f, 0.0f, -0.8f};
    EXPECT_TRUE(engine::approximately(monsterObject->transform().forward(), toVehicle));
    engine::Transform& camera = cameraObject->transform();
    // The monster stands at (6, 0, 8), 10 units away on the ground, so the unit vector to the
    // vehicle is (-0.6, 0, -0.8). With s = 2.5 the camera is 1.25 up and 3.75 in front, at (3.75,
    // 1.25, 5).
    const glm::vec3 expected = glm::vec3(6, 0, 8) + glm::vec3(0, 0.5f * c.s, 0) + 1.5f * c.s * toVehicle;
    EXPECT_LT(glm::distance(camera.position(), expected), 1e-3f);
    // Looking back at the monster, 4 degrees up.
    const float tilt = glm::radians(4.0f);
    const glm::vec3 look = -std::cos(tilt) * toVehicle + glm::vec3(0, std::sin(tilt), 0);
    EXPECT_LT(glm::distance(camera.forward(), look), 1e-3f);

    // The screen's centre shows the monster now; from the vehicle's old view it showed empty road.
    const engine::Screen& screen = engine::Screen::current();
    const glm::vec2 centre{screen.width() / 2.0f, screen.height() / 2.0f};
    gui::UIRoot::inst().touchBegin(stagePointOfScreen(centre));
    EXPECT_EQ(mode->state, BattleState::Recording);
    gui::UIRoot::inst().touchEnd(stagePointOfScreen(centre));
  }
}

TEST_F(PhraseBattleTest, APressReachesOnlyAnEnabledAnimalWithinAHundredUnits) {
  struct Case {
    const char* what;
    float distance;
    bool animal;
    bool enabled;
    bool pressed;
  };
  // 90 and 110 lie on either side of the limit. The other two cases stand at 10 units, so distance
  // cannot be why they miss.
  const Case cases[] = {
      {"an animal 90 units away", 90, true, true, true},
      {"an animal 110 units away", 110, true, true, false},
      {"another layer", 10, false, true, false},
      {"a disabled collider", 10, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    startDirect();
    engine::Transform& camera = cameraObject->transform();
    // Moved only after the start, when the camera has its place. The monster's origin goes 1 unit
    // below the ray, which thus passes through the body above it.
    monsterObject->transform().setPosition(camera.position() + c.distance * camera.forward() - glm::vec3(0, 1, 0));
    if (!c.animal) monsterObject->setLayer(engine::Layers::nameToLayer("Default"));
    monsterObject->getComponent<engine::BoxCollider>()->setEnabled(c.enabled);
    press();
    EXPECT_EQ(mode->state == BattleState::Recording, c.pressed);
    release();
  }
}

}  // namespace
