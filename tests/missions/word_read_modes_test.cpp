// The four word reading modes: the follow read's word audio before the
// recording and letting go while it plays; the review read's words coming
// in as monsters die, the refill before the retiring, the copies per word;
// the translation tip; an end inside the answer delay of a list mode; a
// pause across it; the guide the direct and review reads share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WordBattleFixture.h"
#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/sound/SoundService.h"
#include "missions/modes/TranslationWordMode.h"
#include "missions/modes/WordDirectReadMode.h"
#include "missions/modes/WordFollowReadMode.h"
#include "missions/modes/WordReviewReadMode.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "speech/WavUtility.h"

namespace {

using namespace word_battle_test;
using State = CardMoveMonoBase::State;

// Makes a mono clip of the given length as the bytes of a WAV file, ready for serve(): 2.0 seconds
// at 8000 samples a second are 16000 samples. Only the length matters to the tests, as it sets how
// long the prompt plays.
std::string wavBytes(double seconds) {
  constexpr int kRate = 8000;
  auto clip = engine::AudioClip::create("tone", static_cast<int>(seconds * kRate), 1, kRate);
  auto bytes = WavUtility::FromAudioClip(*clip);
  return {bytes.begin(), bytes.end()};
}

// Tests here drive a mode directly, with no mission around it: startOn or startOnList sets it up,
// press, release and ReceiveScore play a turn, and stepping time lets the answer delay run. What
// the mode sends out is read back from the recorded events, tips, progress and reports.
class WordReadModesTest : public WordBattleFixture {
 protected:
  bool soundPlaying() {
    // No audio source yet counts as silence, so this can be polled before the first sound.
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying();
  }
  std::vector<std::shared_ptr<WordData>> words(const std::vector<std::string>& texts) {
    std::vector<std::shared_ptr<WordData>> out;
    for (const std::string& text : texts) out.push_back(word(text));
    return out;
  }
  /// Presses, releases and scores the living monster at `index`, and waits up to the next turn.
  void readAt(std::size_t index, float score) {
    press(living(index));
    release();
    mode->ReceiveScore(score);
    // Just past the answer delay: the translation test finds the turn still open 0.9 seconds after
    // the score and over at 1.1.
    seconds(1.1);
  }

  // The audio path is the one the follow read tests serve, with a real clip or with a 404.
  std::shared_ptr<WordData> spoken = word("morning", "audio/morning.wav");
};

// ---- follow read -----------------------------------------------------------------

TEST_F(WordReadModesTest, AFollowReadPlaysTheWordThenRecords) {
  serve("audio/morning.wav", wavBytes(2.0));
  startOn<WordFollowReadMode>(spoken);
  untilPlaying();
  // Drops what the start of the game sent, so that whatever is recorded from here on comes from
  // the press.
  events.clear();
  press(living(0));
  EXPECT_EQ(mode->state, BattleState::Prompting);
  EXPECT_EQ(living(0).state, State::Lock);
  ASSERT_TRUE(eng().runUntil([&] { return soundPlaying(); }, kFps));
  EXPECT_TRUE(events.empty()) << "no recording while the word plays";
  // Three seconds leave room for the whole clip of two; the recording must begin by itself when
  // the clip ends, with the finger still down.
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 3 * kFps));
  EXPECT_EQ(events, std::vector<std::string>{"attackTrigger true morning"});
  EXPECT_EQ(mode->state, BattleState::Recording);
  release();
  EXPECT_EQ(events.back(), "attackTrigger false");
  EXPECT_EQ(mode->state, BattleState::Evaluating);
}

TEST_F(WordReadModesTest, LettingGoWhileTheWordPlaysEndsTheAttemptWithNothingCounted) {
  serve("audio/morning.wav", wavBytes(2.0));
  startOn<WordFollowReadMode>(spoken);
  untilPlaying();
  CardMoveMonoBase& m = living(0);
  // Taken before the press, so the check after the release shows the monster back at its former
  // size.
  const glm::vec3 scale = m.sceneObject().transform().localScale();
  events.clear();
  press(m);
  mode->ShowMonsterTip();
  ASSERT_TRUE(eng().runUntil([&] { return soundPlaying(); }, kFps));
  // One second into a clip of two, so the release falls in the middle of the word.
  seconds(1.0);
  release();
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_FALSE(soundPlaying()) << "the word stops with the finger";
  EXPECT_EQ(m.state, State::Move) << "roaming again";
  EXPECT_NEAR(m.sceneObject().transform().localScale().x, scale.x, 1e-4f);
  EXPECT_EQ(tips.back(), "hide");
  // The clip had one second left. Waiting two passes the moment it would have ended, when a
  // recording still tied to it would start.
  seconds(2.0);
  EXPECT_TRUE(events.empty()) << "no recording, no score";
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(mode->failCount + mode->correctCount, 0);
}

TEST_F(WordReadModesTest, WordAudioThatCannotBeLoadedStartsTheRecordingAtOnce) {
  serve("audio/morning.wav", "", 404);
  startOn<WordFollowReadMode>(spoken);
  untilPlaying();
  events.clear();
  press(living(0));
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, kFps));
  EXPECT_EQ(events, std::vector<std::string>{"attackTrigger true morning"});
}

TEST_F(WordReadModesTest, ThreePassesOnOneWordWinTheFollowAndTheDirectRead) {
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "follow read" : "direct read");
    restartEngineState();
    // With no audio to play the follow read goes straight to recording, so both modes can share
    // the loop below.
    serve("audio/morning.wav", "", 404);
    if (follow) {
      startOn<WordFollowReadMode>(spoken);
    } else {
      startOn<WordDirectReadMode>(spoken);
    }
    untilPlaying();
    EXPECT_EQ(livingWords(), (std::vector<std::string>{"morning", "morning", "morning"}));
    for (int i = 0; i < 3; ++i) {
      press(living(0));
      // The direct read records at the press, but the follow read first has to learn that its
      // audio is missing, so the state is awaited and not checked at once.
      ASSERT_TRUE(eng().runUntil([&] { return mode->state == BattleState::Recording; }, kFps));
      release();
      mode->ReceiveScore(80);
      seconds(1.1);
    }
    seconds(1.0);
    // The whole list is compared: exactly one report, sent after the last turn has closed.
    EXPECT_EQ(reports, std::vector<int>{0});
  }
}

// ---- word lists ----------------------------------------------------------------------

TEST_F(WordReadModesTest, TheReviewWordsComeInAsMonstersDieAndTheFifthKillWins) {
  startOnList<WordReviewReadMode>(words({"ant", "bee", "cat", "dog", "elk"}));
  untilPlaying();
  // Entry k is what lives after kill k + 1. Five words with three out leave two waiting, so the
  // first two kills bring in "dog" and "elk", and the next three only empty the field.
  const std::vector<std::vector<std::string>> after = {
      {"bee", "cat", "dog"}, {"cat", "dog", "elk"}, {"dog", "elk"}, {"elk"}, {}};
  EXPECT_EQ(livingWords(), (std::vector<std::string>{"ant", "bee", "cat"}));
  for (std::size_t kill = 0; kill < after.size(); ++kill) {
    SCOPED_TRACE(kill + 1);
    EXPECT_TRUE(reports.empty());
    readAt(0, 80);
    EXPECT_EQ(livingWords(), after[kill]);
  }
  EXPECT_EQ(mode->state, BattleState::Finishing);
  EXPECT_NEAR(progress.back(), 1.0f, 1e-5f);
  seconds(1.0);
  EXPECT_EQ(reports, std::vector<int>{0});
}

TEST_F(WordReadModesTest, TheNewWordComesInBeforeTheKilledMonsterLeavesTheMainArea) {
  // Four words, so exactly one is waiting when the first monster dies.
  startOnList<WordReviewReadMode>(words({"ant", "bee", "cat", "dog"}));
  untilPlaying();
  ASSERT_EQ(areaIndexOf(living(0)), 0);
  press(living(0));
  release();
  mode->ReceiveScore(80);
  ASSERT_TRUE(eng().runUntil([&] { return mode->monsters.size() == 3u; }, 2 * kFps));
  // While the dead ant still held the main area the flanks were full: the dog was sent to the rear.
  CardMoveMonoBase& dog = living(2);
  // A new monster joins at the end of the list, so index 2 is the dog. The check also guards
  // against the wait above having ended on the three monsters from the start.
  ASSERT_EQ(livingWords().back(), "dog");
  const glm::vec3 at = dog.sceneObject().transform().position();
  const SimpleArea& rear = *mode->areas[3];
  // Extents are half sizes, measured from the centre; height is left out, and 0.2 is the leeway at
  // the edge.
  EXPECT_LE(std::abs(at.x - rear.center().x), rear.extents().x + 0.2f);
  EXPECT_LE(std::abs(at.z - rear.center().z), rear.extents().z + 0.2f);
  EXPECT_EQ(areaCounts()[0], 1) << "and someone took the main area over";
  EXPECT_NE(mode->FindMainAreaMonster(), nullptr);
}

TEST_F(WordReadModesTest, AWordNeverHasMoreThanTwoLivingMonsters) {
  struct Case {
    const char* what;
    std::vector<std::string> texts;
    std::vector<std::size_t> failed;   // which living monster fails, in turn
    std::vector<std::string> living;
  };
  // Failing a monster adds a copy of its word until two of that word live. In the last row three
  // monsters plus one copy for each of the two "ant" records make five, while "bee", never failed,
  // stays single. In the second row five fails still end at 2 x 2 = 4.
  const Case cases[] = {
      {"one word: two at most", {"ant"}, {0, 0, 0, 1}, {"ant", "ant"}},
      {"two words: four at most", {"ant", "bee"}, {0, 1, 0, 1, 2}, {"ant", "bee", "ant", "bee"}},
      {"a copy per word, not per spelling", {"ant", "ant", "bee"}, {0, 0, 1, 1}, {"ant", "ant", "bee", "ant", "ant"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    startOnList<WordReviewReadMode>(words(c.texts));
    untilPlaying();
    for (std::size_t index : c.failed) readAt(index, 30);
    EXPECT_EQ(livingWords(), c.living);
  }
}

TEST_F(WordReadModesTest, TheTranslationTipShowsTheEnglishOnlyFromTheScoreToTheNextTurn) {
  // One pass and one fail, since the tip has to last through both the kill and the strike back.
  for (float score : {80.0f, 30.0f}) {
    SCOPED_TRACE(score);
    restartEngineState();
    startOnList<TranslationWordMode>(words({"ant", "bee", "cat", "dog"}));
    untilPlaying();
    press(living(0));
    mode->ShowMonsterTip();
    EXPECT_EQ(tips, std::vector<std::string>{"show ant|中ant"}) << "Chinese only while held";
    release();
    mode->ReceiveScore(score);
    EXPECT_EQ(tips.back(), "show ant|中ant en");
    // 0.9 seconds is still inside the answer delay; the 0.2 more make 1.1, by which time the tip
    // is hidden and the next turn open.
    seconds(0.9);
    EXPECT_EQ(tips.back(), "show ant|中ant en") << "kept through the kill or the strike back";
    seconds(0.2);
    EXPECT_EQ(tips.back(), "hide");
    EXPECT_EQ(mode->state, BattleState::Playing);
  }
}

TEST_F(WordReadModesTest, AnEndInsideTheAnswerDelaySendsNothingAndLeavesThePoolWhole) {
  struct Case {
    const char* what;
    bool translation;
    float score;
  };
  const Case cases[] = {{"review read, after a kill", false, 80},
                        {"review read, after a fail", false, 30},
                        {"translation word, after a kill", true, 80},
                        {"translation word, after a fail", true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartEngineState();
    const auto list = words({"ant", "bee", "cat", "dog", "elk"});
    if (c.translation) {
      startOnList<TranslationWordMode>(list);
    } else {
      startOnList<WordReviewReadMode>(list);
    }
    untilPlaying();
    press(living(0));
    release();
    mode->ReceiveScore(c.score);
    // Well inside the answer delay, so its timer is still pending when the game is ended.
    seconds(0.6);
    mode->Stop();   // a retry
    mode->EndGame();
    events.clear();
    // Runs to 2.6 seconds after the score, far beyond the end of the delay; a timer left running
    // would send a monster or an event by then.
    seconds(2.0);
    EXPECT_TRUE(events.empty());
    // The pool must hold the full number again, including the monster just killed and those that
    // were still out, each put to sleep.
    ASSERT_EQ(pool.size(), static_cast<std::size_t>(kPoolSize));
    for (engine::SceneObject* object : pool) EXPECT_FALSE(object->activeSelf()) << object->name();
  }
}

TEST_F(WordReadModesTest, APausedAnswerDelayRefillsOnceAndTheTurnWaitsForTheResume) {
  startOnList<WordReviewReadMode>(words({"ant", "bee", "cat", "dog", "elk"}));
  untilPlaying();
  press(living(0));
  release();
  mode->ReceiveScore(80);
  // Paused right after the score, so the whole delay passes during the pause.
  mode->Pause();
  events.clear();
  seconds(1.5);
  EXPECT_EQ(livingWords(), (std::vector<std::string>{"bee", "cat", "dog"})) << "the refill runs while paused";
  EXPECT_EQ(mode->state, BattleState::AfterScore);
  EXPECT_TRUE(events.empty());
  mode->Resume();
  // Read straight after Resume with no step between: the turn opens within that call. A second
  // refill would have brought "elk" in as a fourth.
  EXPECT_EQ(livingWords(), (std::vector<std::string>{"bee", "cat", "dog"})) << "and only once";
  EXPECT_EQ(mode->state, BattleState::Playing);
  EXPECT_EQ(events, std::vector<std::string>{"triggerGame 6 bee"});
}

// ---- the guide ---------------------------------------------------------------------

TEST_F(WordReadModesTest, TheDirectAndTheReviewReadShareOneGuide) {
  const std::string directGuide = "guide/word_direct_read.mp4";
  for (bool reviewFirst : {false, true}) {
    SCOPED_TRACE(reviewFirst ? "review read first" : "direct read first");
    restartEngineState();
    // Comes after the engine restart and makes the guide unseen for this round, whichever mode
    // goes first.
    engine::Settings::deleteKey("WordDirectRead");
    auto playOne = [&](bool review) {
      if (review) {
        startOnList<WordReviewReadMode>(words({"ant"}));
      } else {
        startOn<WordDirectReadMode>(word("ant"));
      }
    };
    playOne(reviewFirst);
    ASSERT_TRUE(eng().runUntil([&] { return log.containsPart(directGuide); }, 2 * kFps)) << "the first shows it";
    frames(5);
    // Five frames on, the mode must still be waiting; the game may not begin behind the guide.
    EXPECT_EQ(mode->state, BattleState::Initial) << "the game waits for the guide";
    mode->EndGame();
    // Cleared so that the first game's line cannot be taken for a second showing. The settings are
    // left alone, because the seen mark written by the first game is what the second has to find.
    log.clear();

    playOne(!reviewFirst);
    untilPlaying();
    EXPECT_FALSE(log.containsPart(directGuide)) << "the second goes straight on";
  }
}

}  // namespace
