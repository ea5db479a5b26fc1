// The scene card window's speaking turn: a line announced shows its page,
// its subtitle and the microphone; presses count only from the first line
// on and never while a line is being evaluated; a cancelled evaluation
// offers the microphone again and counts nothing; a result shows its coins
// (only when right) and is reported 2 s later, a wrong one marks the
// subtitle and resets the page a second after; a direct-read line plays the
// child's recording back; and the developer test switch decides at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "SceneCardFixture.h"
#include "content/ConstInfo.h"
#include "framework/sound/SoundMgr.h"
#include "framework/sound/SoundService.h"
#include "framework/startup/StartupUI.h"
#include "platform/engine/AudioSource.h"
#include "speech/BaiDuVoiceMgr.h"
#include "support/TestMode.h"
#include "world/dialogue/DialogueInsMgr.h"

namespace {

using namespace scene_card_test;
using namespace std::chrono_literals;

using SceneCardTurnTest = SceneCardFixture;


/// A result as the speech hub hands it over.
IseResponse answer(bool right, float score) {
  // Only these five fields are set. The reference text carries colour tags and the heard text does
  // not, so a test can tell which of the two the subtitle took and which the bubble took.
  IseResponse r;
  r.Result = right;
  r.Score = score;
  r.RefTxt = "I like the [color=#FF3300]park[/color].";
  r.ResultTxt = "I like the park.";
  r.Url = "recording/20240310080000.wav";
  return r;
}

// Each row starts from a restarted card, so a page or index left by one announcement cannot
// satisfy the next. The third row announces a game outside the two reading ones: it still writes
// the subtitle, but leaves the page on "默认" and LuYin at 0.
TEST_F(SceneCardTurnTest, ALineShowsItsPageItsSubtitleAndTheMicrophone) {
  struct Case {
    const char* name;
    GameType game;
    bool withLine;
    const char* page;       // c1 afterwards
    int microphone;         // LuYin afterwards
    const char* subtitle;
  };
  const Case cases[] = {
      {"follow read", GameType::CoursewareFollowRead, true, "跟读", 1, "I like the park."},
      {"direct read", GameType::CoursewareDirectRead, true, "直接读", 1, "I like the park."},
      {"another game only writes the subtitle", GameType::CoursewareRolePlay, true, "默认", 0, "I like the park."},
      {"no line: nothing changes", GameType::CoursewareFollowRead, false, "默认", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartCard();
    ASSERT_NE(openCard(), nullptr);
    // The strip is put on the wrong page first so that a reset can be seen. With a line the
    // announcement brings it back to "默认"; without one it must stay on "错误".
    ui()->Subtitle->c1->setSelectedPage("错误");   // as a wrong line before it left the strip
    announce(c.game, c.withLine ? line.get() : nullptr);
    // The game is recorded even when the line is null, so in the last row CurrentState changes
    // while the page, subtitle and microphone stay as they were.
    EXPECT_EQ(sceneView()->CurrentState, c.game);
    EXPECT_EQ(sceneView()->CurrentTalkVo.get(), c.withLine ? line.get() : nullptr);
    EXPECT_EQ(ui()->c1->selectedPage(), c.page);
    EXPECT_EQ(ui()->LuYin->selectedIndex(), c.microphone);
    EXPECT_EQ(ui()->Subtitle->EN->text(), c.subtitle);
    EXPECT_EQ(ui()->Subtitle->c1->selectedPage(), c.withLine ? "默认" : "错误");
    EXPECT_EQ(ui()->MicroPhoneBtn->visible(), c.microphone == 1) << "the microphone area shows with LuYin";
  }
}

// Runs one card through three refusals or acceptances in order: a press before a line exists, a
// proper turn, and a press during evaluation. The steps share the hub's state, so their order
// matters.
TEST_F(SceneCardTurnTest, PressesCountFromTheFirstLineOnAndNeverWhileALineIsEvaluated) {
  server->reply("POST", kIsePath, 200, sentenceReply("I like the park", "82"));
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  openCard();
  // Without this the button would be hidden and the press would miss it, and the test would pass
  // for the wrong reason. The next check confirms that the press really lands on the button.
  ui()->LuYin->setSelectedIndex(1);   // the microphone reachable, though no line was announced
  EXPECT_EQ(press(), ui()->MicroPhoneBtn);
  speak(1);
  release();
  frames(3);
  EXPECT_FALSE(hub.IsRecord) << "no line yet: nothing recorded";
  EXPECT_EQ(shiBie()->selectedIndex(), 0);
  EXPECT_FLOAT_EQ(SoundMgr::Instance().m_CurrentVolume, 0.5f) << "the music stays up";

  announce(GameType::CoursewareFollowRead, line.get());
  press();
  EXPECT_TRUE(hub.IsRecord);
  // The hub gets its own form of the line, with the full stop turned into a space, while the
  // subtitle keeps the punctuation.
  EXPECT_EQ(hub.m_refText, "I like the park ");
  EXPECT_EQ(ui()->VoiceWareCtrl->selectedPage(), "显示") << "the wave while the child speaks";
  EXPECT_LT(SoundMgr::Instance().m_CurrentVolume, 0.01f) << "the music ducked";
  speak(0.1);
  release();
  // ShiBie is at 1 from the release until the result arrives and back at 0 afterwards. The rest of
  // the test uses it as the sign that an evaluation is running.
  EXPECT_EQ(shiBie()->selectedIndex(), 1);
  EXPECT_EQ(ui()->VoiceWareCtrl->selectedPage(), "隐藏");
  EXPECT_FLOAT_EQ(SoundMgr::Instance().m_CurrentVolume, 0.5f);

  // While the line is evaluated another announcement changes the subtitle, but the microphone waits.
  announce(GameType::CoursewareFollowRead, other.get());
  // The reference text is the evidence here: had this press started a recording, the hub would
  // hold the text of the newly announced line instead of the first one.
  press();
  release();
  EXPECT_EQ(hub.m_refText, "I like the park ") << "no second recording";
  // This press begins while the evaluation runs and ends after it. Its release therefore arrives
  // when ShiBie is 0 again, and must not be taken for the end of a turn that was never started.
  press();   // held until the result has come
  ASSERT_TRUE(eng().runUntil([&] { return shiBie()->selectedIndex() == 0; }, 100000, 20s));
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 0) << "the microphone leaves with the result";
  release();
  frames(30 * 2);
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 0) << "a release of an ignored press ends no turn";
  EXPECT_EQ(shiBie()->selectedIndex(), 0);
  for (const std::string& toast : toasts()) EXPECT_NE(toast, "语音处理失败");
  // One entry for three presses made after the first announcement: the two ignored ones left no
  // attempt behind. The 82 is the score in the server's canned reply.
  ASSERT_EQ(model().iseDatas.size(), 1u);
  EXPECT_EQ(model().iseDatas[0].Score, 82);
}

TEST_F(SceneCardTurnTest, ACancelledEvaluationOffersTheMicrophoneAgainAndCountsNothing) {
  openCard();
  announce(GameType::CoursewareDirectRead, line.get());
  // Coins are compared with this starting value, so the test does not depend on what the player
  // owns when the card opens.
  const int coins = model().CoinNum;
  press();
  frames(6);   // 0.2 s: too short, the hub cancels with -1
  release();
  frames(2);
  ASSERT_EQ(shiBie()->selectedIndex(), 0);
  // Searches all the toasts shown so far, because the hub puts up a message of its own before this
  // one. The limit is 90 frames, or 3 s.
  EXPECT_TRUE(eng().runUntil(
      [&] {
        const std::vector<std::string> shown = toasts();
        return std::find(shown.begin(), shown.end(), "语音处理失败") != shown.end();
      },
      30 * 3))
      << "after the hub's own";
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 1) << "the child may press again";
  // Sixty frames are 2 s, the delay after which a real result is reported, so a report started by
  // mistake would have arrived before the checks below.
  frames(30 * 2);
  EXPECT_TRUE(events.empty()) << "nothing reported";
  EXPECT_TRUE(model().iseDatas.empty()) << "no attempt stored";
  EXPECT_EQ(model().CoinNum, coins);
  EXPECT_EQ(ui()->Subtitle->EN->text(), "I like the park.");
  EXPECT_EQ(ui()->Subtitle->c1->selectedPage(), "默认");

  press();
  EXPECT_TRUE(BaiDuVoiceMgr::Instance().IsRecord) << "the same line again";
  release();
}

// Results go straight to OnAnswer, without recording or server, so exact scores can be tried. The
// rows sit on the coin limits: 90 pays three, 89.9 and 75 pay two, 60 pays one, 59 none, and a
// wrong answer pays nothing even at 95.
TEST_F(SceneCardTurnTest, ARightResultPaysCoinsByItsScoreAndEveryResultIsReportedTwoSecondsLater) {
  struct Case {
    const char* name;
    bool right;
    float score;
    int coins;
    bool random;   // c1 on "随机" when the result comes
  };
  const Case cases[] = {
      {"90: three", true, 90, 3, false},
      {"just under 90: two", true, 89.9f, 2, false},
      {"75: two", true, 75, 2, false},
      {"60: one", true, 60, 1, false},
      {"59 judged right: right, no coins", true, 59, 0, false},
      {"wrong, however high", false, 95, 0, false},
      {"wrong on the page that stays", false, 40, 0, true},
      {"right on the page that stays", true, 80, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartCard();
    openCard();
    announce(GameType::CoursewareFollowRead, line.get());
    // Must follow the announcement, which itself moves c1 to "跟读" and would overwrite the page set
    // here.
    if (c.random) ui()->c1->setSelectedPage("随机");
    const int coins = model().CoinNum;
    sceneView()->OnAnswer(answer(c.right, c.score));

    EXPECT_EQ(model().CoinNum - coins, c.coins);
    EXPECT_EQ(ui()->Subtitle->EN->text(), "I like the [color=#FF3300]park[/color].") << "the evaluated text";
    ViewCom::UI_DialoguePop1* bubble = DialogueInsMgr::Instance().UI_DialoguePop();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->ContentEn->text(), "I like the park.") << "the scene's bubble shows what was heard";
    EXPECT_EQ(bubble->ContentCn->text(), "我喜欢公园。");
    EXPECT_NE(TopCmd::inst().Score.get(), nullptr) << "the HUD floats the score";
    EXPECT_EQ(ui()->LuYin->selectedIndex(), 0);
    ASSERT_EQ(model().iseDatas.size(), 1u);
    EXPECT_EQ(model().iseDatas[0].Url, "recording/20240310080000.wav");
    EXPECT_EQ(model().iseDatas[0].SourceUrl, "courseware/audio/park.mp3") << "the line's own voice";
    // 58 frames at 30 a second are about 1.93 s, and the three that follow make 61, about 2.03 s.
    // The two checks thus close in on the 2 s delay from both sides.
    frames(58);
    EXPECT_TRUE(events.empty()) << "not before 2 s";
    frames(3);
    // The expected text goes through core::format so that a score such as 89.9 is written by the
    // formatter rather than spelled out by hand.
    EXPECT_EQ(events, std::vector<std::string>{core::format("speakedFromUI {0}", c.score)});
    EXPECT_FLOAT_EQ(sceneView()->m_score, c.score);
    EXPECT_EQ(ui()->VoiceWareCtrl->selectedPage(), "隐藏");
    EXPECT_EQ(ui()->Subtitle->c1->selectedPage(), c.right ? "默认" : "错误");
    const char* kept = c.random ? "随机" : "跟读";
    // At the report a right answer returns "跟读" to "默认" and a wrong one keeps it for now. "随机" is
    // kept in both cases.
    EXPECT_EQ(ui()->c1->selectedPage(), c.right && !c.random ? "默认" : kept);
    // Brings the total to 92 frames, just over 3 s after the answer and 1 s after the report, when
    // the page of a wrong line is due to go back. The event count then shows that this reset
    // reports nothing further.
    frames(31);
    EXPECT_EQ(ui()->c1->selectedPage(), c.random ? "随机" : "默认") << "a wrong line's page is reset a second later";
    EXPECT_EQ(events.size(), 1u);
  }
}

TEST_F(SceneCardTurnTest, ADirectReadLinePlaysTheChildsRecordingBackAFollowReadLineDoesNot) {
  for (GameType game : {GameType::CoursewareDirectRead, GameType::CoursewareFollowRead}) {
    SCOPED_TRACE(static_cast<int>(game));
    restartCard();
    server->reply("POST", kIsePath, 200, sentenceReply("I like the park", "82"));
    openCard();
    announce(game, other.get());   // voiced by no audio element
    say(0.1);
    ASSERT_TRUE(eng().runUntil([&] { return model().iseDatas.size() == 1; }, 100000, 20s));
    const IseData stored = model().iseDatas[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the recording's name is left open.
    EXPECT_EQ(stored.Url.rfind("recording/", 0), 0u) << stored.Url;
    EXPECT_EQ(stored.SourceUrl, "");
    EXPECT_TRUE(stored.Result);
    // A missing audio source counts as not playing, so the lambda can be called before anything
    // has been played.
    auto playing = [] {
      engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
      return source && source->isPlaying() && source->clip();
    };
    if (game == GameType::CoursewareDirectRead) {
      // The recording is read back from the device's folder.
      EXPECT_TRUE(eng().runUntil(playing, 100000, 20s)) << "the child hears the recording";
    }
    ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 30 * 3));
    EXPECT_EQ(events, std::vector<std::string>{"speakedFromUI 82"});
    // Checked after the report has come, which leaves the 2 s before it for a playback to have
    // started by mistake.
    if (game == GameType::CoursewareFollowRead) {
      EXPECT_FALSE(playing()) << "the line was heard before; the recording is not played";
    }
  }
}

TEST_F(SceneCardTurnTest, TheDevelopersTestSwitchDecidesAtOnce) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win);
    restartCard();
    // Declared inside the loop, after the restart, so each pass has its own switch object and it
    // goes out of scope before the next card is set up.
    TestMode mode(win);
    openCard();
    announce(GameType::CoursewareDirectRead, line.get());
    const int coins = model().CoinNum;
    say(0.1);
    EXPECT_FALSE(BaiDuVoiceMgr::Instance().IsRecord) << "the test mode records nothing";
    EXPECT_EQ(events, std::vector<std::string>{win ? "speakedFromUI 100" : "speakedFromUI 0"}) << "at once";
    // A win counts as a score of 100 and so pays the top step of three coins; a loss counts as 0
    // and pays none.
    EXPECT_EQ(model().CoinNum - coins, win ? 3 : 0);
    EXPECT_EQ(ui()->Subtitle->c1->selectedPage(), win ? "默认" : "错误");
    EXPECT_EQ(shiBie()->selectedIndex(), 0);
    EXPECT_EQ(ui()->LuYin->selectedIndex(), 0);
    EXPECT_TRUE(model().iseDatas.empty()) << "nothing evaluated, nothing stored";
  }
}

TEST_F(SceneCardTurnTest, TheTimedTurnDrainsTheSubtitlesBarOverTheLinesTimeThenEndsTheTurn) {
  TestMode mode(true);   // the turn's end decides at once
  openCard();
  announce(GameType::CoursewareFollowRead, line.get());
  SceneCardView* turn = sceneView();
  EXPECT_FLOAT_EQ(turn->TotalTime, 10) << "until a turn sets it";
  turn->ShowTime();
  // The expected time is asked of ConstInfo for the same sentence, so the test follows the
  // reading-time rule instead of fixing a number of seconds.
  const float seconds = ConstInfo::GetTime("I like the park.");
  EXPECT_FLOAT_EQ(turn->TotalTime, seconds);
  gui::UIProgressBar* times = ui()->Subtitle->Times;
  // The cast drops less than one frame, which is 1/(30 * seconds) of the bar. For a turn of 4 s
  // that is 60 frames and an error under 0.01, well inside the 0.05 allowed.
  frames(static_cast<int>(seconds * 30 / 2));
  EXPECT_NEAR(times->value(), times->max() - 0.5, 0.05) << "half drained at half time";
  EXPECT_TRUE(events.empty());
  // Half the turn is left, and a full turn's worth of frames is allowed for it, so the wait ends
  // early unless the turn never finishes.
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, static_cast<int>(seconds * 30)));
  EXPECT_EQ(events, std::vector<std::string>{"speakedFromUI 100"}) << "the turn ended as a release ends it";
}

}  // namespace
