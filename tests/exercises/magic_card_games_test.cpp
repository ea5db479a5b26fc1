// The magic-card games: where the word stage's monster roams, the word
// games' states row by row (a follow-read turn let go while the word
// plays records nothing), a right answer respawning or passing, -1 in
// both kinds, two close scores each judged by its own, the swipe over a
// phrase demonstration, the guide shown once per type, and nothing after
// EndGame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MagicCardStageFixture.h"
#include "exercises/magiccard/games/MagicCardGamePhraseDirectRead.h"
#include "exercises/magiccard/games/MagicCardGamePhraseFollowRead.h"
#include "exercises/magiccard/games/MagicCardGamePhraseVo.h"
#include "exercises/magiccard/games/MagicCardGameWordDirectRead.h"
#include "exercises/magiccard/games/MagicCardGameWordFollowRead.h"
#include "exercises/magiccard/games/MagicCardGameWordVo.h"
#include "platform/engine/PoseMath.h"
#include "world/spawn/SimpleArea.h"

namespace {

using namespace magic_card_test;
using namespace Vesk::MagicCard;
using GameState = MagicCardGameBase::GameState;
using MonsterState = CardMoveMonoBase::State;

// Public: the rows of the tables reach the helpers from their lambdas.
class MagicCardGamesTest : public MagicCardStageFixture {
 public:
  // Serves the recordings that the records cat and hello point to. The follow-read game leaves
  // Selected when its word has ended, so that step depends on this audio.
  void SetUp() override {
    MagicCardStageFixture::SetUp();
    serve("audio/cat.wav", wavBytes(1.0));
    serve("audio/hello.wav", wavBytes(1.0));
  }
  void TearDown() override {
    // The game is released before the base fixture takes the stage down, because it was started
    // with that stage's camera and objects.
    game.reset();
    MagicCardStageFixture::TearDown();
  }
  // Gives each table row a fresh stage inside one gtest test. Events, tips and passes are cleared
  // by hand because they are members that survive TearDown and SetUp. A test holding its own
  // shared pointer to the game must reset it first, or the game outlives the stage it was started
  // on.
  void restart() {
    MagicCardGamesTest::TearDown();
    events.clear();
    tips.clear();
    passes = 0;
    MagicCardGamesTest::SetUp();
  }

  /// A word game of type Game on "cat", made but not started.
  template <class Game>
  std::shared_ptr<Game> makeWord() {
    // The game is kept both in its own type for the caller and through the base pointer that the
    // helpers use. The pass callback captures the fixture and counts calls, so a game that passes
    // twice is caught.
    auto made = std::make_shared<Game>();
    made->OnPassGame = [this] { ++passes; };
    game = made;
    return made;
  }
  void startWord() {
    // The type is taken from the game itself, so the data object cannot disagree with the game
    // that receives it.
    game->StartGame(std::make_shared<MagicCardGameWordVo>(game->gameType(), cat), wordCamera, monsterObject);
  }
  template <class Game>
  std::shared_ptr<Game> startWordGame() {
    auto made = makeWord<Game>();
    startWord();
    return made;
  }
  template <class Game>
  std::shared_ptr<Game> startPhraseGame() {
    // Unlike makeWord this also starts the game, on the phrase camera with the speaker in place of
    // the monster.
    auto made = std::make_shared<Game>();
    made->OnPassGame = [this] { ++passes; };
    game = made;
    made->StartGame(std::make_shared<MagicCardGamePhraseVo>(made->gameType(), hello), phraseCamera, speakerObject);
    return made;
  }
  void untilState(GameState wanted) {
    // Three simulated seconds are the limit; on failure the state reached is printed as a number.
    // The ASSERT leaves just this helper, so callers still check the state themselves.
    ASSERT_TRUE(eng().runUntil([&] { return game->state == wanted; }, 3 * kFps)) << static_cast<int>(game->state);
  }
  // Relative to the normal scale, so 1.05 means five percent larger whatever size the monster has.
  // One axis is enough for a uniform scale.
  float monsterGrowth() const { return monsterObject->transform().localScale().x / monster->defaultLocalScale.x; }

  // Built once with the test object, so restart() keeps the same records and comparing pointers
  // with them stays valid.
  std::shared_ptr<WordData> cat = word("cat", "audio/cat.wav");
  std::shared_ptr<PhraseData> hello = phrase("hello", "audio/hello.wav");
  std::shared_ptr<MagicCardGameBase> game;
  int passes = 0;
};

// ---- the stage -------------------------------------------------------------------

TEST_F(MagicCardGamesTest, TheAnchorLiesFiveUnitsAheadOnTheFloorFacingTheCameraAndTheAreaFourFurther) {
  struct Row {
    glm::vec3 position;
    glm::vec3 euler;
  };
  // First row by hand: from (0, 2, -5) looking along +z, five units ahead is (0, 2, 0), dropped to
  // the floor as (0, 0, 0). Turned half round it faces -z, so the area's centre lies four units
  // further on, at (0, 0, 4). The other rows add pitch and yaw.
  const Row rows[] = {{{0, 2, -5}, {0, 0, 0}}, {{3, 6, 1}, {30, 90, 0}}, {{-2, 1, 4}, {10, 225, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(core::format("camera at ({0}, {1}, {2})", row.position.x, row.position.y, row.position.z));
    // The camera is placed before the game starts, since the area is worked out from its pose at
    // the start.
    wordCameraObject->transform().setPosition(row.position);
    wordCameraObject->transform().setEulerAngles(row.euler);
    const engine::Transform& t = wordCameraObject->transform();
    glm::vec3 expectedPoint = t.position() + 5.0f * t.forward();
    expectedPoint.y = 0.0f;
    const glm::quat expectedRotation = engine::quatFromEuler(t.eulerAngles() + glm::vec3(0, 180, 0));

    auto made = startWordGame<MagicCardGameWordDirectRead>();
    const std::shared_ptr<SimpleArea> area = made->monsterArea;
    ASSERT_TRUE(area);
    const glm::vec3 facing = expectedRotation * glm::vec3(0, 0, 1);
    EXPECT_LT(glm::distance(area->center(), expectedPoint - 4.0f * facing), 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_GT(std::abs(glm::dot(area->rotation(), expectedRotation)), 0.9999f);
    // The camera's pitch is dropped and the vector normalised again, so the comparison is about
    // the heading alone; a dot product near -1 means opposite headings.
    const glm::vec3 ahead = glm::normalize(glm::vec3(t.forward().x, 0, t.forward().z));
    EXPECT_LT(glm::dot(glm::normalize(glm::vec3(facing.x, 0, facing.z)), ahead), -0.99f)
        << "turned half round: the monster looks back at the camera";
    EXPECT_EQ(area->extents(), glm::vec3(4, 0, 4));
    EXPECT_EQ(area->priority(), 0);
    EXPECT_EQ(area->maxCount(), 1);
    EXPECT_EQ(area->count(), 1) << "the monster roams in it";
    EXPECT_TRUE(monsterObject->activeSelf());
    // With extents as half sizes, a corner of the area lies 4 times the square root of 2, about
    // 5.66, from its centre, so a bound of 6 holds wherever the monster was placed.
    EXPECT_LT(glm::distance(monsterObject->transform().position(), area->center()), 4.0f * 1.5f);
    // The local pointer has to go first, otherwise restart() would rebuild the stage while this
    // game is still alive.
    made.reset();
    restart();
  }
}

// ---- the word games' states ---------------------------------------------------------

TEST_F(MagicCardGamesTest, WordGamesFollowTheirStateTableRowByRow) {
  using Step = std::function<void(MagicCardGamesTest&)>;
  // A row is one transition: reach brings a started game to the state under test, act is the
  // single event, and the remaining fields are what must hold right afterwards. The steps receive
  // the fixture as an argument, so the table needs no captured this.
  struct Row {
    const char* name;
    bool follow;                        // the follow-read game, else the direct read
    Step reach;                         // from a started game to the row's state
    Step act;                           // the row's event
    GameState next;
    std::vector<std::string> raised;    // events raised by the act
    MonsterState monsterState;
    float growth;                       // the monster's scale over its normal one
    int passed = 0;
  };
  auto none = [](MagicCardGamesTest&) {};
  auto pressIt = [](MagicCardGamesTest& t) { t.press(); };
  auto releaseIt = [](MagicCardGamesTest& t) { t.release(); };
  // Works for both kinds of game: the direct read is Answering as soon as the monster is pressed,
  // while the follow-read gets there after its word has played.
  auto waitScore = [](MagicCardGamesTest& t) {
    t.press();
    t.untilState(GameState::Answering);
    t.release();
  };
  auto score = [](float s) { return [s](MagicCardGamesTest& t) { t.game->ReceivedAnswer(s); }; };
  // The 0.6 seconds step past the half second between a right score and its outcome; plain score()
  // shows the state before that pause.
  auto scoreAndWait = [](float s) {
    return [s](MagicCardGamesTest& t) {
      t.game->ReceivedAnswer(s);
      t.seconds(0.6);
    };
  };
  // A score of 70 holds the game in ReceivedScore through the pause, whereas 30 sends a word game
  // back to WaitStart at once, which is why the wrong row needs no wait. A score of -1 also goes
  // straight back.
  const Row rows[] = {
      {"Lock, the start finished", true, none, none, GameState::WaitStart, {}, MonsterState::Move, 1.0f},
      {"WaitStart, press, read by yourself", false, none, pressIt, GameState::Answering, {"attackTrigger true cat"},
       MonsterState::Lock, 1.05f},
      {"WaitStart, press, follow read", true, none, pressIt, GameState::Selected, {}, MonsterState::Lock, 1.05f},
      {"Selected, the word ends", true, pressIt,
       [](MagicCardGamesTest& t) { t.untilState(GameState::Answering); }, GameState::Answering,
       {"attackTrigger true cat"}, MonsterState::Lock, 1.05f},
      {"Selected, let go while the word plays", true, pressIt,
       [](MagicCardGamesTest& t) {
         t.release();
         t.seconds(2.0);   // past the word's end: nothing is recorded
       },
       GameState::WaitStart, {}, MonsterState::Move, 1.0f},
      {"Answering, let go", false, pressIt, releaseIt, GameState::WaitScore, {"attackTrigger false cat"},
       MonsterState::Lock, 1.0f},
      {"WaitScore, score -1", true, waitScore, score(-1), GameState::WaitStart, {}, MonsterState::Move, 1.0f},
      {"WaitScore, a score", true, waitScore, score(70), GameState::ReceivedScore, {}, MonsterState::Lock, 1.0f},
      {"ReceivedScore, right, complete", true,
       [waitScore](MagicCardGamesTest& t) {
         waitScore(t);
         // One right answer is already counted, so the 90 that follows is the second and completes
         // the game. The next row sends the same score with a count of zero and gets a respawn.
         t.game->rightCount = 1;
       },
       scoreAndWait(90), GameState::Complete, {}, MonsterState::Sleep, 1.0f, 1},
      {"ReceivedScore, right, not complete", true, waitScore, scoreAndWait(90), GameState::WaitStart, {},
       MonsterState::Move, 1.0f},
      {"ReceivedScore, wrong", false, waitScore, score(30), GameState::WaitStart, {}, MonsterState::Move, 1.0f},
      {"Break, any score", true, [](MagicCardGamesTest& t) { t.game->state = GameState::Break; },
       [](MagicCardGamesTest& t) {
         // Sends both a normal score and -1, then waits out the pause, so neither an immediate nor
         // a delayed reaction can slip through.
         t.game->ReceivedAnswer(90);
         t.game->ReceivedAnswer(-1);
         t.seconds(0.6);
       },
       GameState::Break, {}, MonsterState::Move, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.follow) {
      makeWord<MagicCardGameWordFollowRead>();
    } else {
      makeWord<MagicCardGameWordDirectRead>();
    }
    // Lock exists before the start, so it is checked here and not through reach; the monster must
    // still be hidden then.
    if (std::string(row.name).starts_with("Lock")) {
      EXPECT_EQ(game->state, GameState::Lock) << "before the start";
      EXPECT_FALSE(monsterObject->activeSelf());
    }
    startWord();
    row.reach(*this);
    // Forgets what reach raised, so the comparison covers the act alone.
    events.clear();
    row.act(*this);
    EXPECT_EQ(game->state, row.next);
    EXPECT_EQ(events, row.raised);
    EXPECT_EQ(monster->state, row.monsterState);
    EXPECT_NEAR(monsterGrowth(), row.growth, 1e-4f);
    EXPECT_EQ(passes, row.passed);
    restart();
  }
}

TEST_F(MagicCardGamesTest, ADragOffTheMonsterSelectsNothingButItsEndStillLetsGo) {
  auto made = startWordGame<MagicCardGameWordDirectRead>();
  swipe();
  EXPECT_EQ(game->state, GameState::WaitStart);
  EXPECT_TRUE(events.empty());

  // Selects the monster without a touch, so no drag belongs to the hold. The touch at (5, 5) is
  // away from the monster, and its end must still release it and close the recording.
  made->SelectedCardMono(monsterObject);   // held, as a press would
  ASSERT_EQ(game->state, GameState::Answering);
  gui::UIRoot::inst().touchBegin({5.0f, 5.0f});   // no new drag opens while the other is held
  gui::UIRoot::inst().touchEnd({5.0f, 5.0f});
  EXPECT_EQ(game->state, GameState::WaitScore);
  EXPECT_EQ(events, (std::vector<std::string>{"attackTrigger true cat", "attackTrigger false cat"}));
}

TEST_F(MagicCardGamesTest, TheRecordingStartShowsTheHeadTipWithTheEnglishWord) {
  auto made = startWordGame<MagicCardGameWordDirectRead>();
  press();
  // Drops the tips from the press, so the one entry compared next comes from the recording start.
  tips.clear();
  // Called directly in place of the speech engine reporting that it is ready.
  made->IFLYTEKInitComplete();
  EXPECT_EQ(tips, (std::vector<std::string>{"show cat|中cat en"}));
  release();
  made->ReceivedAnswer(20);
  EXPECT_EQ(tips.back(), "hide") << "the score hides it";
}

// ---- passing ------------------------------------------------------------------------

TEST_F(MagicCardGamesTest, TheSecondRightAnswerPassesAFollowReadGameOnceWhileTheDirectReadRespawnsForEver) {
  // The first right answer respawns the monster and leaves the count at 1; the second reaches 2
  // and completes the game. Each round must wait for Answering, because the follow-read plays its
  // word first.
  auto follow = startWordGame<MagicCardGameWordFollowRead>();
  for (int answer = 1; answer <= 2; ++answer) {
    SCOPED_TRACE(answer);
    press();
    untilState(GameState::Answering);
    release();
    follow->ReceivedAnswer(88);
    EXPECT_TRUE(monsterObject->activeSelf()) << "dying for half a second";
    seconds(0.6);
  }
  EXPECT_EQ(follow->state, GameState::Complete);
  EXPECT_EQ(follow->rightCount, 2);
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(monsterObject->activeSelf()) << "asleep";
  EXPECT_TRUE(follow->HasEnded());
  // A late score on a completed game must not raise the count again or call OnPassGame a second
  // time.
  follow->ReceivedAnswer(90);
  seconds(1);
  EXPECT_EQ(passes, 1) << "an ended game takes no more scores";

  // Both owners have to let go of the finished game before the stage is rebuilt: this local here,
  // the fixture's pointer inside restart().
  follow.reset();
  restart();
  auto direct = startWordGame<MagicCardGameWordDirectRead>();
  // Five right answers go well past the two that complete a follow-read, so a limit borrowed from
  // that game would show. The press leads straight to Answering here, so there is no state to wait
  // for.
  for (int answer = 1; answer <= 5; ++answer) {
    SCOPED_TRACE(answer);
    press();
    release();
    direct->ReceivedAnswer(95);
    seconds(0.6);
    EXPECT_EQ(direct->state, GameState::WaitStart);
    EXPECT_EQ(monster->state, MonsterState::Move) << "back with the same word";
    EXPECT_EQ(monster->data.lock(), cat);
  }
  EXPECT_EQ(direct->rightCount, 5);
  EXPECT_EQ(passes, 0);
}

TEST_F(MagicCardGamesTest, PhraseGamesOpenATurnAndPassTheFollowReadOnTheSecondRightAnswer) {
  auto made = startPhraseGame<MagicCardGamePhraseFollowRead>();
  // The phrase game opens its turn at the start without any press, and its state stays Lock until
  // a score arrives.
  EXPECT_EQ(events, (std::vector<std::string>{"triggerGame 9 hello"}));
  EXPECT_EQ(made->state, GameState::Lock) << "a phrase game waits locked for its first score";
  EXPECT_EQ(made->animator.get(), speaker);

  events.clear();
  made->ReceivedAnswer(-1);
  EXPECT_EQ(events, (std::vector<std::string>{"triggerGame 9 hello"})) << "-1 opens the turn again at once";
  EXPECT_EQ(made->state, GameState::Lock);
  EXPECT_EQ(made->rightCount, 0);

  events.clear();
  // A right score waits half a second, then opens the next turn; -1 above skipped that wait and
  // counted nothing.
  made->ReceivedAnswer(75);
  EXPECT_EQ(made->state, GameState::ReceivedScore);
  EXPECT_TRUE(events.empty()) << "half a second first";
  seconds(0.6);
  EXPECT_EQ(made->state, GameState::WaitStart);
  EXPECT_EQ(events, (std::vector<std::string>{"triggerGame 9 hello"}));

  events.clear();
  made->ReceivedAnswer(75);
  seconds(0.6);
  EXPECT_EQ(made->rightCount, 2);
  EXPECT_EQ(passes, 1) << "passed although the state set just before was WaitStart";
  // Unlike the word follow-read, a passed phrase game ends in WaitStart and not in Complete, so
  // the state alone does not show that it has passed; the pass count and the absence of a new turn
  // do.
  EXPECT_EQ(made->state, GameState::WaitStart);
  EXPECT_TRUE(events.empty());
}

TEST_F(MagicCardGamesTest, TwoScoresCloseTogetherAreEachJudgedByTheirOwnScore) {
  auto made = startPhraseGame<MagicCardGamePhraseDirectRead>();
  events.clear();
  // Timeline: 80 arrives at 0.0 s and 30 at 0.2 s, so their outcomes fall due at 0.5 s and 0.7 s.
  // The checks at 0.55 s see the first alone and those at 0.75 s see both. Judging by the latest
  // score would treat the first answer as 30 and leave rightCount at 0.
  made->ReceivedAnswer(80);
  seconds(0.2);
  made->ReceivedAnswer(30);
  seconds(0.35);
  EXPECT_EQ(made->rightCount, 1) << "the first answer was right, whatever came after it";
  EXPECT_EQ(events, (std::vector<std::string>{"triggerGame 10 hello"}));
  EXPECT_FALSE(made->crowSpeaking);
  seconds(0.2);
  EXPECT_TRUE(made->crowSpeaking) << "the second, wrong, has the crow demonstrate";
  EXPECT_EQ(made->rightCount, 1);
}

TEST_F(MagicCardGamesTest, ASwipeSkipsTheDemonstrationOnlyWhileItRuns) {
  auto made = startPhraseGame<MagicCardGamePhraseDirectRead>();
  events.clear();
  // The same gesture is tried before, during and after the demonstration; the middle one must open
  // a turn and the other two must do nothing.
  swipe();
  EXPECT_TRUE(events.empty()) << "no demonstration yet";

  // A wrong answer starts the demonstration after the half second, and no turn opens while it
  // runs.
  made->ReceivedAnswer(20);
  seconds(0.6);
  ASSERT_TRUE(made->crowSpeaking);
  EXPECT_TRUE(events.empty());
  swipe();
  EXPECT_EQ(events, (std::vector<std::string>{"triggerGame 10 hello"}));
  EXPECT_FALSE(made->crowSpeaking);
  swipe();
  EXPECT_EQ(events.size(), 1u) << "over once skipped";
}

// ---- the guide and the end ------------------------------------------------------------

TEST_F(MagicCardGamesTest, EachTypesGuidePlaysHalfASecondInAndOnlyTheFirstTime) {
  struct Row {
    GameType type;
    const char* key;
    const char* url;
  };
  const Row rows[] = {
      {GameType::WordFollowRead, "quick_WordFollowRead", "guide/quick_word_follow_read.mp4"},
      {GameType::WordDirectRead, "quick_WordDirectRead", "guide/quick_word_direct_read.mp4"},
      {GameType::PhraseFollowRead, "quick_PhraseFollowRead", "guide/quick_phrase_follow_read.mp4"},
      {GameType::PhraseDirectRead, "quick_PhraseDirectRead", "guide/quick_phrase_direct_read.mp4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // Makes this type's guide due again, which enableGuide() confirms once the game has started.
    engine::Settings::setString(row.key, "");
    auto start = [&] {
      switch (row.type) {
        case GameType::WordFollowRead: startWordGame<MagicCardGameWordFollowRead>(); break;
        case GameType::WordDirectRead: startWordGame<MagicCardGameWordDirectRead>(); break;
        case GameType::PhraseFollowRead: startPhraseGame<MagicCardGamePhraseFollowRead>(); break;
        default: startPhraseGame<MagicCardGamePhraseDirectRead>(); break;
      }
    };
    const bool isWord = row.type == GameType::WordFollowRead || row.type == GameType::WordDirectRead;
    // The two kinds show their beginning differently: a word game wakes the monster, a phrase game
    // raises its first triggerGame event.
    auto begun = [&] { return isWord ? monsterObject->activeSelf() : !events.empty(); };
    start();
    EXPECT_EQ(game->guideKey(), row.key);
    EXPECT_EQ(game->guideURL(), row.url);
    EXPECT_TRUE(game->enableGuide());
    // The checks at 0.4 s and 0.6 s bracket the half-second delay; the stored value changes when
    // the guide starts, not when it closes.
    seconds(0.4);
    EXPECT_EQ(engine::Settings::getString(row.key, ""), "") << "the guide waits half a second";
    seconds(0.2);
    EXPECT_EQ(engine::Settings::getString(row.key, ""), GuideCameraMgr::ShownValue);
    seconds(2);
    EXPECT_FALSE(begun()) << "the game waits for the video to close";
    // Completing the task stands in for the video closing, and the two frames let the waiting game
    // carry on.
    GuideCameraMgr::Instance().tcs->complete(true);
    frames(2);
    EXPECT_TRUE(begun());

    game->EndGame();
    // For phrase games begun() looks for any event, so those of the first run must go before the
    // second start.
    events.clear();
    start();
    EXPECT_FALSE(game->enableGuide());
    EXPECT_TRUE(begun()) << "seen: the game begins at once";
    restart();
  }
}

TEST_F(MagicCardGamesTest, NothingRunsAfterEndGame) {
  using Step = std::function<void(MagicCardGamesTest&)>;
  struct Row {
    const char* name;
    Step run;   // starts a game, leaves it waiting, ends it; then the test waits
  };
  const Row rows[] = {
      {"a word game's right answer",
       [](MagicCardGamesTest& t) {
         t.startWordGame<MagicCardGameWordFollowRead>();
         // Primes the count so that the pending right answer would pass the game if its half
         // second still ran out; passes staying at 0 then means something.
         t.game->rightCount = 1;
         t.game->ReceivedAnswer(90);
         t.game->EndGame();
       }},
      {"a word game's guide",
       [](MagicCardGamesTest& t) {
         engine::Settings::setString("quick_WordDirectRead", "");
         t.startWordGame<MagicCardGameWordDirectRead>();
         // Past the half-second delay, so the guide is open and the game is waiting on it.
         // Completing the task after EndGame must not wake the monster.
         t.seconds(0.7);
         t.game->EndGame();
         GuideCameraMgr::Instance().tcs->complete(true);
       }},
      {"a phrase game's answer",
       [](MagicCardGamesTest& t) {
         t.startPhraseGame<MagicCardGamePhraseFollowRead>();
         t.game->rightCount = 1;
         t.game->ReceivedAnswer(90);
         t.game->EndGame();
       }},
      {"a phrase game's wait before the guide",
       [](MagicCardGamesTest& t) {
         engine::Settings::setString("quick_PhraseDirectRead", "");
         t.startPhraseGame<MagicCardGamePhraseDirectRead>();
         // Ends the game inside the half second before the guide, so the delayed step must neither
         // show the guide nor store it as seen.
         t.seconds(0.2);
         t.game->EndGame();
       }},
      {"a follow-read word still playing",
       [](MagicCardGamesTest& t) {
         t.startWordGame<MagicCardGameWordFollowRead>();
         // The press starts the word; without the end, the game would move to Answering and raise
         // attackTrigger when it finished.
         t.press();
         t.game->EndGame();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.run(*this);
    events.clear();
    // Taken after the game has ended and compared after the wait, so a guide started late would
    // show as a changed value.
    const std::string guides = engine::Settings::getString("quick_PhraseDirectRead", "");
    // Three seconds exceed every delay the rows leave pending, including the half-second pauses
    // and the word's playback.
    seconds(3);
    frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(monsterObject->activeSelf()) << "the monster sleeps";
    EXPECT_EQ(engine::Settings::getString("quick_PhraseDirectRead", ""), guides) << "no guide after the end";
    // A score that arrives after the end must be ignored too, both at once and after the usual
    // pause.
    game->ReceivedAnswer(90);
    seconds(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(passes, 0);
    restart();
  }
}

}  // namespace
