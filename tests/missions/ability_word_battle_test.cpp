// The ability test's word battle on the word battle's small stage, with the
// mission's pool of three: the share of right readings handed over once at
// the end, a failed word's monster firing, running away and leaving the
// game, a lost evaluation and stray scores counting nothing, the order of
// a turn's steps, the translate read's tip, the guides, and the last life
// and the end, after which no delayed step does anything.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "WordBattleFixture.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "missions/modes/AbilityWordDirectReadMode.h"
#include "missions/modes/AbilityWordTranslateReadMode.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Settings.h"

namespace {

using namespace word_battle_test;
using State = CardMoveMonoBase::State;

// Fewer than the words of the longer games, so a new word can come out only after an earlier
// monster has been retired to the pool.
constexpr std::size_t kAbilityPool = 3;   // what the ability mission hands each word game

struct Result {
  GameType type;
  float share;
};

class AbilityWordBattleTest : public WordBattleFixture {
 protected:
  void SetUp() override {
    WordBattleFixture::SetUp();
    prepare();
  }
  void TearDown() override {
    ability.reset();
    WordBattleFixture::TearDown();
  }
  void prepare() {
    engine::Settings::setString(AbilityWordTranslateReadMode::GuideKey, GuideCameraMgr::ShownValue);
    // Cuts the fixture's pool down to the mission's size. It has to hold at least three objects
    // beforehand, since resize would fill a shorter one up with null pointers.
    pool.resize(kAbilityPool);
  }
  /// A fresh stage for the next row of a table.
  void restart() {
    ability.reset();
    results.clear();
    restartEngineState();
    log.clear();
    // Done again for each new stage, so every row starts with the guide marked seen and a pool of
    // three.
    prepare();
  }

  /// A game of `Mode` over the words `ens`, started as the ability mission does, and waited until it plays.
  template <class Mode>
  Mode& start(const std::vector<std::string>& ens, bool waitForPlay = true) {
    auto made = std::make_shared<Mode>();
    ability = made;
    std::vector<ContentRef<WordData>> refs;
    for (const std::string& en : ens) refs.push_back(word(en));
    made->onLifeHit = [this](int damage, float delay) {
      hits.push_back({damage, delay});
      lives -= damage;
      return lives > 0;
    };
    // The report goes into events as well as reports, which lets the turn test check its place
    // after endGame.
    made->onGameEnd = [this](int fails) {
      reports.push_back(fails);
      events.push_back(core::format("gameEnd {0}", fails));
    };
    made->onProgress = [this](float value) {
      progress.push_back(value);
      // Writes down who is alive at the very moment of the call. This is how the turn test sees
      // that the retired word is gone and the next one is out before progress rises.
      events.push_back("progress " + fixed(value) + " [" + joined(livingWords()) + "]");
    };
    // The game works on this very list: objects leave it while their monsters are out and come
    // back when retired. The tests read the same list to see what is asleep.
    made->SetMonsterPool(pool);
    made->Init(car, std::make_shared<WordListGameItem>(made->GetGameType(), refs), false, kGamePoint,
               engine::quatFromEuler({0, 180, 0}));
    made->onAbilityResult = [this](GameType type, float share) {
      results.push_back({type, share});
      events.push_back(core::format("result {0} ", static_cast<int>(type)) + fixed(share));
    };
    made->StartGame(true);
    if (waitForPlay) {
      // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
      // returns a reference.
      EXPECT_TRUE(eng().runUntil([&] { return ability->state == BattleState::Playing; }, 3 * kFps));
    }
    return *made;
  }

  static std::string fixed(float value) {
    char text[32];
    // Three decimals turn floats into stable text, so 0.475 can be compared as a string inside an
    // event. A value too long for the buffer would be cut off, not written past its end.
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
  }
  static std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    // The separator goes before each word but the first, and an empty list gives an empty string,
    // seen as "[]" in the progress events.
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
  }

  CardMoveMonoBase& livingAt(std::size_t index) const {
    EXPECT_LT(index, ability->monsters.size());
    // at() throws on a bad index, so a missing monster fails the test right after the message
    // above and does not read past the list.
    return *ability->monsters.at(index).get();
  }
  /// The first living monster pressed, let go and scored, then waited up to just after the next turn.
  void readFirst(float score) {
    // The order matters: a score counts only for a reading that was held and let go, so
    // ReceiveScore without the two calls before it would be ignored.
    ability->SelectMonster(&livingAt(0).sceneObject());
    ability->ReleaseMonster();
    ability->ReceiveScore(score);
    // The turn comes 1 s after the score, passed or failed; 1.1 s stops just past it and well
    // before the finish another second later.
    seconds(1.1);
  }
  std::vector<std::string> livingWords() const {
    std::vector<std::string> out;
    // Gives an empty list when there is no game, so it can also be called between two games.
    if (!ability) return out;
    for (const auto& ref : ability->monsters) {
      std::shared_ptr<WordData> record = ref.get() ? ref.get()->data.lock() : nullptr;
      // A monster without a word still takes its place in the list, so the count stays right and a
      // lost record shows up in a failure message.
      out.push_back(record ? record->en : "(none)");
    }
    return out;
  }
  CardMoveMonoBase* livingWith(const std::string& en) const {
    for (const auto& ref : ability->monsters) {
      std::shared_ptr<WordData> record = ref.get() ? ref.get()->data.lock() : nullptr;
      if (record && record->en == en) return ref.get();
    }
    // No monster out has this word. A caller has to check for null before using the result.
    return nullptr;
  }
  static bool collidersOn(const CardMoveMonoBase& m) {
    return m.sceneObject().getComponent<engine::BoxCollider>()->enabled();
  }
  static bool inside(const CardMoveMonoBase& m, const SimpleArea& area) {
    // Turns the offset from the centre into the area's own axes, so a rotated area can be tested
    // like an upright box.
    const glm::vec3 local = glm::inverse(area.rotation()) * (m.sceneObject().transform().position() - area.center());
    // Height is left out. The extents are half sizes with 0.05 of slack: for an extent of 2, a
    // local x of 2.04 is inside and 2.06 is outside.
    return std::abs(local.x) <= area.extents().x + 0.05f && std::abs(local.z) <= area.extents().z + 0.05f;
  }
  /// The mission's three objects, each once, all asleep and hidden.
  void expectPoolAsleep() const {
    EXPECT_EQ(pool.size(), kAbilityPool);
    // The size alone would not do: one object put back twice and another lost would still make
    // three.
    EXPECT_EQ(std::set<engine::SceneObject*>(pool.begin(), pool.end()).size(), pool.size()) << "no object twice";
    for (engine::SceneObject* object : pool) {
      SCOPED_TRACE(object->name());
      EXPECT_EQ(object->getComponent<CardMoveMonoBase>()->state, State::Sleep);
      EXPECT_FALSE(object->activeSelf());
    }
  }

  std::shared_ptr<AbilityWordBattleMode> ability;
  std::vector<Result> results;
};

// Five words for three objects: the last two can come out only on objects that earlier words have
// given back.
const std::vector<std::string> kFive = {"ant", "bee", "cat", "dog", "egg"};

// ---- the result ------------------------------------------------------------------

TEST_F(AbilityWordBattleTest, EveryWordIsReadOnceAndTheShareOfRightReadingsIsHandedOverOnce) {
  struct Case {
    const char* what;
    bool translate;
    // The rows cover both sides of the pass mark: 60 passes and 59 fails. A 0 is a fail as well; a
    // lost evaluation needs a negative score.
    std::vector<float> scores;   // one per word, in the order the first living monster names them
    float share;
    int fails;
  };
  const Case cases[] = {
      {"five right", false, {80, 90, 60, 75, 100}, 1.0f, 0},
      {"two failed", false, {80, 30, 80, 59, 80}, 0.6f, 2},
      {"all failed", false, {10, 20, 30, 40, 50}, 0.0f, 5},
      {"the translate read, two failed", true, {30, 80, 80, 80, 0}, 0.6f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    if (c.translate) {
      start<AbilityWordTranslateReadMode>(kFive);
    } else {
      start<AbilityWordDirectReadMode>(kFive);
    }
    std::set<std::string> read;
    for (float score : c.scores) {
      // front() on an empty list would be undefined, so a game that ran out of monsters too early
      // stops the test here.
      ASSERT_FALSE(ability->monsters.empty());
      // Noted before the reading, because the word is gone from the living ones once readFirst
      // returns.
      read.insert(livingWords().front());
      readFirst(score);
      const std::vector<std::string> now = livingWords();
      EXPECT_LE(now.size(), 3u);
      EXPECT_EQ(std::set<std::string>(now.begin(), now.end()).size(), now.size()) << "no copy of a word";
      for (const std::string& en : now) EXPECT_EQ(read.count(en), 0u) << en << " is done and gone";
    }
    EXPECT_EQ(read.size(), 5u) << "every word came up once";
    EXPECT_EQ(ability->correctCount + ability->failCount, 5);
    // In the row with five fails the game runs on to its result, so the fixture has to start with
    // more than five lives.
    EXPECT_EQ(static_cast<int>(hits.size()), c.fails) << "a life for each failed word";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, c.translate ? GameType::AbilityWordTranslateRead : GameType::AbilityWordDirectRead);
    EXPECT_NEAR(results[0].share, c.share, 1e-6f);

    // An ASSERT keeps progress.back() below from being read on an empty list.
    ASSERT_EQ(progress.size(), 5u) << "progress rises after every word, failed or not";
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]) << i;
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    // With the 1.1 s already waited in the last reading this makes 2.1 s since its score, just
    // past the finish at 2 s.
    seconds(1.0);
    EXPECT_EQ(reports, std::vector<int>{c.fails});
    EXPECT_EQ(count("endGame"), 1);
    // Gives a second result time to appear before the count is checked again.
    seconds(3.0);
    EXPECT_EQ(results.size(), 1u) << "handed over once";
    expectPoolAsleep();
  }
}

// ---- a failed word --------------------------------------------------------------

TEST_F(AbilityWordBattleTest, AFailedMonsterFiresRunsAwayAndLeavesTheGameAtTheEndOfItsAttack) {
  start<AbilityWordDirectReadMode>({"ant", "bee", "cat", "dog"});
  CardMoveMonoBase& failed = livingAt(0);
  // The rest of the test looks at this area's count, so the first monster has to be the one
  // standing in it.
  ASSERT_EQ(failed.activeArea, ability->areas[0]);
  ability->SelectMonster(&failed.sceneObject());
  ability->ReleaseMonster();
  // Drops the events of the press and the release, so that what follows belongs to the failed
  // reading.
  events.clear();
  ability->ReceiveScore(30);
  EXPECT_EQ(hits, (std::vector<std::pair<int, float>>{{1, 0.0f}})) << "a life at once";
  ability->Pause();   // holds the next turn back, so the whole retreat can be watched
  const glm::vec3 from = failed.sceneObject().transform().position();
  // Taken before the monster moves or turns, so the direction of the retreat is measured against
  // the way it faced when it was scored.
  const glm::vec3 back = -failed.sceneObject().transform().forward();

  seconds(0.4);
  EXPECT_EQ(failed.state, State::Attack) << "it fires at the vehicle";
  EXPECT_EQ(ability->monsters.size(), 3u) << "still in the game while it fires";
  // While one monster fires none of them can be pressed, not even the two that take no part.
  for (const auto& ref : ability->monsters) EXPECT_FALSE(collidersOn(*ref.get()));

  seconds(0.2);   // past the 0.5 s attack
  // "dog" is missing here: the attack's end takes the failed monster out of the list, but the
  // refill belongs to the turn, which the pause is holding.
  EXPECT_EQ(livingWords(), (std::vector<std::string>{"bee", "cat"})) << "out of the game, and no copy";
  EXPECT_TRUE(collidersOn(livingAt(0)));
  EXPECT_EQ(ability->areas[0]->count(), 1) << "it holds its place until retired";
  EXPECT_EQ(ability->FindMainAreaMonster(), nullptr);
  // Now 1.7 s after the score. The retreat runs from 0.5 s to 1.5 s, so the whole way has been
  // covered.
  seconds(1.1);
  const glm::vec3 moved = failed.sceneObject().transform().position() - from;
  EXPECT_NEAR(glm::length(moved), 20.0f, 0.7f) << "20 units in 1 s";
  // A dot product above 0.99 allows about 8 degrees off the straight line back.
  EXPECT_GT(glm::dot(glm::normalize(moved), back), 0.99f) << "straight back, away from the vehicle";
  EXPECT_TRUE(eventsStartingWith("triggerGame").empty());

  ability->Resume();
  // No frame has run since Resume: the held turn is carried out inside that call, so the retired
  // monster, the refill and the next word can all be checked at once.
  EXPECT_EQ(ability->state, BattleState::Playing);
  EXPECT_EQ(ability->currentMonster.get(), nullptr) << "retired";
  EXPECT_EQ(livingWords(), (std::vector<std::string>{"bee", "cat", "dog"}));
  EXPECT_EQ(eventsStartingWith("triggerGame"), std::vector<std::string>{"triggerGame 0 bee"});
  EXPECT_EQ(ability->failCount, 1);
}

TEST_F(AbilityWordBattleTest, TheNextWordTakesTheRetiredObjectWithoutTheRetreatCarryingItOff) {
  start<AbilityWordDirectReadMode>({"ant", "bee", "cat", "dog"});
  // The object is remembered, not the word: the word goes with the fail, while the object comes
  // back with another one.
  engine::SceneObject* antObject = &livingAt(0).sceneObject();
  ASSERT_TRUE(pool.empty()) << "all three out";
  ability->SelectMonster(antObject);
  ability->ReleaseMonster();
  ability->ReceiveScore(30);
  // The attack ended at 0.5 s, so the monster has been running for 0.4 s and the turn is still 0.1
  // s away.
  seconds(0.9);
  EXPECT_EQ(livingWords(), (std::vector<std::string>{"bee", "cat"})) << "the next word waits for the turn";

  seconds(0.15);   // the turn at 1 s, halfway through the 1 s retreat
  CardMoveMonoBase* dog = livingWith("dog");
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(&dog->sceneObject(), antObject) << "retired to the pool before the refill took it";
  ASSERT_NE(dog->activeArea, nullptr);
  // Runs 1.5 s on from 1.05 s, past the 1.5 s mark where the old retreat would have ended. Each
  // frame is checked, since a leftover movement could take the monster out and let it come back.
  for (int i = 0; i < 3 * kFps / 2; ++i) {
    frames(1);
    ASSERT_TRUE(inside(*dog, *dog->activeArea)) << "frame " << i << ": the old retreat moved it";
  }
}

// ---- scores that count nothing ----------------------------------------------------

TEST_F(AbilityWordBattleTest, OnlyTheReadingJustReleasedIsScoredAndALostEvaluationCountsNothing) {
  start<AbilityWordDirectReadMode>({"ant"});
  CardMoveMonoBase& ant = livingAt(0);
  events.clear();
  ability->ReceiveScore(80);
  EXPECT_EQ(ability->state, BattleState::Playing) << "a score with nothing held";

  ability->SelectMonster(&ant.sceneObject());
  ability->ReleaseMonster();
  // A lost evaluation gives the monster back at once. The checks below see it roaming without any
  // time having passed.
  ability->ReceiveScore(-1);
  EXPECT_EQ(ability->state, BattleState::Playing);
  EXPECT_EQ(ant.state, State::Move) << "it roams again";
  EXPECT_EQ(livingWords(), std::vector<std::string>{"ant"});
  // Twice the length of a turn's delay, so a turn started by mistake would have shown in progress
  // or hits.
  seconds(2.0);
  EXPECT_TRUE(hits.empty());
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(ability->correctCount + ability->failCount, 0);

  ability->SelectMonster(&ant.sceneObject());
  ability->ReleaseMonster();
  ability->ReceiveScore(30);
  // It would pass if it were taken. Only the first report may count, so the share has to stay 0
  // and the word must not be counted twice.
  ability->ReceiveScore(90);   // a second report of the same reading
  seconds(1.1);
  EXPECT_EQ(ability->failCount, 1);
  EXPECT_EQ(ability->correctCount, 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FLOAT_EQ(results[0].share, 0.0f);
  EXPECT_EQ(progress, std::vector<float>{1.0f});
}

// ---- the order of a turn --------------------------------------------------------------

TEST_F(AbilityWordBattleTest, ATurnRetiresThenRefillsThenRaisesTheProgressThenHandsOverAndFinishesASecondLater) {
  start<AbilityWordDirectReadMode>({"ant", "bee", "cat", "dog"});
  events.clear();
  // The expected values fit a start at 0.3 where each word adds its part of what is left. Three
  // monsters out after the first word: 0.3 + 0.7/4 = 0.475. Two out after the second: 0.475 +
  // 0.525/3 = 0.650. One, then none: 0.825 and 1.
  for (float score : {80.0f, 30.0f, 80.0f, 30.0f}) readFirst(score);
  // The refill before the progress: the step after the first word is 1/4 (three out), not 1/3.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "attackTrigger true ant", "attackTrigger false", "progress 0.475 [bee cat dog]",
                        "triggerGame 0 bee",
                        "attackTrigger true bee", "attackTrigger false", "progress 0.650 [cat dog]",
                        "triggerGame 0 cat",
                        "attackTrigger true cat", "attackTrigger false", "progress 0.825 [dog]",
                        "triggerGame 0 dog",
                        "attackTrigger true dog", "attackTrigger false", "progress 1.000 []", "result 0 0.500"}));
  // 1.9 s after the last score: the result came at 1 s and the finish is due at 2 s.
  seconds(0.8);
  EXPECT_TRUE(reports.empty()) << "the finish comes 1 s after the result";
  seconds(0.2);
  EXPECT_EQ(events.back(), "gameEnd 2");
  // The game announces its end to the events before it calls onGameEnd, so the mission hears of it
  // last.
  EXPECT_EQ(events[events.size() - 2], "endGame");
}

TEST_F(AbilityWordBattleTest, TheTranslateReadShowsTheEnglishFromTheScoreUntilTheNextTurn) {
  // Once passed and once failed, as the English has to appear for both.
  for (float score : {80.0f, 30.0f}) {
    SCOPED_TRACE(score);
    restart();
    start<AbilityWordTranslateReadMode>({"ant", "bee"});
    ability->SelectMonster(&livingAt(0).sceneObject());
    ability->ShowMonsterTip();
    EXPECT_EQ(tips, std::vector<std::string>{"show ant|中ant"}) << "the Chinese alone while held";
    ability->ReleaseMonster();
    ability->ReceiveScore(score);
    seconds(0.9);
    // Checked at 0.9 s, still before the turn. The English came as a second call for the same word
    // and nothing has hidden it yet.
    EXPECT_EQ(tips, (std::vector<std::string>{"show ant|中ant", "show ant|中ant en"}));
    seconds(0.2);
    EXPECT_EQ(tips.back(), "hide");
  }
}

// ---- the guides -------------------------------------------------------------------

TEST_F(AbilityWordBattleTest, TheDirectReadSharesTheWordGuideAndTheTranslateReadBorrowsAVideo) {
  const std::string directVideo = "guide/word_direct_read.mp4";
  const std::string translateVideo = "guide/translation_word.mp4";
  struct Case {
    const char* what;
    bool translate;
    const char* unseenKey;   // the key deleted before the start
    const char* video;       // the video shown, or none
  };
  const Case cases[] = {
      {"direct read, the word direct read's guide unseen", false, "WordDirectRead", "guide/word_direct_read.mp4"},
      {"direct read, its own game type's key unseen", false, "AbilityWordDirectRead", nullptr},
      {"translate read, its own key unseen", true, "AbilityWordTranslateRead", "guide/translation_word.mp4"},
      {"translate read, the translation word game's guide unseen", true, "TranslationWord", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    engine::Settings::deleteKey(c.unseenKey);
    if (c.translate) {
      // Started without the wait: in the rows with a video the game stays in Initial and the wait
      // for Playing would fail.
      start<AbilityWordTranslateReadMode>({"ant"}, false);
    } else {
      start<AbilityWordDirectReadMode>({"ant"}, false);
    }
    if (c.video) {
      ASSERT_TRUE(eng().runUntil([&] { return log.containsPart(c.video); }, 2 * kFps));
      frames(5);
      EXPECT_EQ(ability->state, BattleState::Initial) << "the game waits for the guide";
      // The key is back while the game still waits, so it is written when the guide is shown and
      // not when the game begins.
      EXPECT_TRUE(engine::Settings::hasKey(c.unseenKey)) << "seen from now on";
    } else {
      ASSERT_TRUE(eng().runUntil([&] { return ability->state == BattleState::Playing; }, 3 * kFps));
      EXPECT_FALSE(log.containsPart(directVideo));
      EXPECT_FALSE(log.containsPart(translateVideo));
    }
    ability->EndGame();
  }
}

// ---- the last life and the end ------------------------------------------------------

TEST_F(AbilityWordBattleTest, TheLastLifeStopsTheGameAndNothingDelayedFollows) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    bool idle;   // the life goes to an idle attack rather than a failed reading
  };
  const Case cases[] = {
      {"a failed reading", {"ant", "bee", "cat", "dog"}, false},
      {"the last word failed", {"ant"}, false},
      {"an idle attack", {"ant", "bee"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    lives = 1;
    start<AbilityWordDirectReadMode>(c.words);
    CardMoveMonoBase& first = livingAt(0);
    // Kept from before the loss, because a failed monster would leave this list at the end of its
    // attack if the game went on.
    const std::size_t living = ability->monsters.size();
    if (c.idle) {
      // One idle attack lands within this time. The ASSERT makes sure the life really went that
      // way before the checks on the stopped game.
      seconds(10.1);
      ASSERT_EQ(hits.size(), 1u);
    } else {
      ability->SelectMonster(&first.sceneObject());
      ability->ReleaseMonster();
      ability->ReceiveScore(30);
    }
    events.clear();
    EXPECT_TRUE(ability->IsStopped());
    const glm::vec3 at = first.sceneObject().transform().position();
    // Longer than the 10.1 s after which an idle attack had landed, so a second one, a turn or a
    // finish would have had time to come.
    seconds(12.0);
    EXPECT_TRUE(events.empty()) << "no turn, no progress, no result, no finish";
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(hits.size(), 1u) << "no further idle attack";
    EXPECT_EQ(ability->monsters.size(), living) << "the attacker did not run away";
    EXPECT_LT(glm::distance(first.sceneObject().transform().position(), at), 1e-3f);
    // Colliders go off for the attack and come back on at its end. Still off after 12 s, they show
    // that this step was dropped and not just late.
    EXPECT_FALSE(collidersOn(first)) << "the end of the attack did not come";

    ability->EndGame();   // the mission's retry
    EXPECT_EQ(events, std::vector<std::string>{"endGame"});
    // Stopping left the monsters standing where they were; EndGame is what hides them and returns
    // all three to the pool.
    expectPoolAsleep();
  }
}

TEST_F(AbilityWordBattleTest, TheEndPutsEveryObjectBackAsleepEvenARunawayMidRetreat) {
  struct Case {
    const char* what;
    float score;      // the reading before the end, or none (negative)
    double waited;    // seconds after that score
  };
  // The times follow a reading's timetable: the failed monster fires until 0.5 s and retreats from
  // then on, and the turn comes at 1 s. So 0.3 s falls into the attack and 0.8 s into the retreat.
  const Case cases[] = {
      {"while playing", -1.0f, 0.0},
      {"inside the answer delay of a kill", 80.0f, 0.3},
      {"while the failed monster fires", 30.0f, 0.3},
      {"while it runs away", 30.0f, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    start<AbilityWordDirectReadMode>(kFive);
    CardMoveMonoBase& first = livingAt(0);
    if (c.score >= 0.0f) {
      ability->SelectMonster(&first.sceneObject());
      ability->ReleaseMonster();
      ability->ReceiveScore(c.score);
      seconds(c.waited);
    }
    events.clear();
    ability->EndGame();
    // Taken after the end, since putting a monster away may move it. Any change from here on would
    // come from a movement still running.
    const glm::vec3 at = first.sceneObject().transform().position();
    // Outlasts what was pending in each row: the turn at 1 s and the end of the retreat at 1.5 s.
    seconds(2.0);
    EXPECT_EQ(events, std::vector<std::string>{"endGame"}) << "nothing of the old game after it";
    EXPECT_TRUE(results.empty());
    EXPECT_LT(glm::distance(first.sceneObject().transform().position(), at), 1e-3f) << "it stays put asleep";
    expectPoolAsleep();
    // The game has let go of the pool, while the list itself stays with the test, whole and ready
    // for another game.
    EXPECT_FALSE(ability->HasMonsterPool());
  }
}

}  // namespace
