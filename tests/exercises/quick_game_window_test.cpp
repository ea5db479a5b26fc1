// The magic-card HUD: word recordings started and stopped by the monster's
// events whatever their flag, reported at once and stored; phrase turns
// (the speaker talks for exactly its model sound, then the microphone is
// offered), the microphone's result reported a second later, a second
// release while it is scored ignored; the developer test mode storing
// nothing; the head tip's pages; the switch; the replay page and its rows;
// the scanner; and leaving for the home hub.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "LessonCardFixture.h"
#include "ViewComCopy.h"
#include "QuickGameFixture.h"
#include "framework/device/ScreenService.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/sound/SoundService.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "server/scan/ScanCodeCmd.h"
#include "server/scan/ScanCodeUI.h"
#include "speech/BaiDuVoiceMgr.h"
#include "ui/ViewCom/UI_dclymc.h"
#include "ui/ViewCom/UI_dclymc2.h"
#include "world/SceneMgr.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/map/MapUI.h"

namespace {

using namespace quick_game_test;
using namespace std::chrono_literals;

using QuickGameWindowTest = QuickGameFixture;

/// A result as the speech hub hands it over.
IseResponse answer(bool right, float score, const std::string& url) {
  IseResponse r;
  r.Result = right;
  r.Score = score;
  r.ResultTxt = "I [color=#FF3300]like[/color] it.";
  r.Url = url;
  return r;
}

// Each flag value gets a freshly restarted game, so the single request, event and stored entry
// belong to that pass alone. The three holdWord calls stand for start, stop and one press too
// many.
TEST_F(QuickGameWindowTest, TheMonstersEventsStartAndStopAWordRecordingWhateverTheirFlag) {
  for (bool flag : {true, false}) {
    SCOPED_TRACE(flag);
    restartGame();
    server->reply("POST", kIsePath, 200, kRestWord);
    openGame();
    holdWord(flag);
    EXPECT_TRUE(gameView()->IsStartSpeech);
    EXPECT_TRUE(BaiDuVoiceMgr::Instance().IsRecord) << "the word is being recorded";
    speak(0.1);
    holdWord(flag);
    holdWord(flag);   // pressed again while the word is scored: nothing to stop yet
    // The event arrives only once the served reply has been handled, so the wait gets a generous
    // frame limit and a 20 s limit instead of an exact frame count.
    ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 100000, 20s));
    EXPECT_EQ(events, std::vector<std::string>{"speakedFromUI 73.5"}) << "at once";
    EXPECT_FALSE(gameView()->IsStartSpeech);
    // Three monster events make one evaluation: the third, sent while the first was being scored,
    // must not post again.
    EXPECT_EQ(iseRequests(), 1u);
    EXPECT_TRUE(log.contains("SPEAKED Word score:73.5  en:apple"));
    ASSERT_EQ(game().iseWordDatas.size(), 1u);
    // The event carries 73.5 but the stored entry holds 73: the fraction is dropped, where
    // rounding would have given 74.
    EXPECT_EQ(game().iseWordDatas[0].Score, 73);
    // rfind with position 0 can match only at the very start, so this is a "begins with
    // recording/" check; a match further along does not count.
    EXPECT_EQ(game().iseWordDatas[0].Url.rfind("recording/", 0), 0u) << game().iseWordDatas[0].Url;
    EXPECT_TRUE(game().isePhraseDatas.empty());
    // The list in memory and the saved setting are checked separately, since a word kept only in
    // memory would pass the checks above.
    EXPECT_NE(engine::Settings::getString(PlayerPrefsDefine::Quick_Game_Word), "");
  }
}

// The order is the point: the bubble appears, the talk flag goes up, the flag comes down when the
// model sound's length has passed, and only then does LuYin go from page 0 to page 1.
TEST_F(QuickGameWindowTest, AFollowReadTurnLetsTheSpeakerTalkForExactlyItsModelSoundThenOffersTheMicrophone) {
  openGame();
  ui()->ChangeBtn->c1->setSelectedIndex(1);   // phrase mode, as the switch leaves it
  phraseTurn(GameType::PhraseFollowRead);
  ViewCom::UI_DialoguePop1* bubble = DialogueInsMgr::Instance().UI_DialoguePop();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->ContentEn->text(), "I like it.");
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 0) << "not while the speaker talks";
  ASSERT_TRUE(eng().runUntil([&] { return animator->getBool("talk"); }, 100000, 20s));
  // The clock is read when the talk flag is first seen, not when the turn is announced, so the
  // time spent getting the sound ready does not count towards the talking time.
  const double started = engine::Time::time();
  engine::AudioSource* voice = SoundService::Instance().m_audioSource.get();
  ASSERT_NE(voice, nullptr);
  ASSERT_NE(voice->clip(), nullptr);
  // The clip is recognised by its length, to within a millisecond.
  EXPECT_NEAR(voice->clip()->length(), kModelSoundSeconds, 1e-3) << "the phrase's model sound plays";
  ASSERT_TRUE(eng().runUntil([&] { return !animator->getBool("talk"); }, 200));
  // The flag is looked at only between frames, so the measured time may be off by a frame at
  // either end; the tolerance is two frames of 1/30 s, about 0.067 s.
  EXPECT_NEAR(engine::Time::time() - started, kModelSoundSeconds, 2.0 / 30);
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 1) << "then the child may answer";
}

// The first half reads the microphone page straight after the turn, with no frame run in between.
// The second half uses a follow-read turn, which normally waits for the speaker, with a sound that
// cannot be loaded.
TEST_F(QuickGameWindowTest, AReadByYourselfTurnOffersTheMicrophoneAtOnceAndAMissingModelSoundDoesNotHoldATurn) {
  openGame();
  phraseTurn(GameType::PhraseDirectRead);
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 1);
  EXPECT_FALSE(animator->getBool("talk"));

  // The restart matters: LuYin is already on page 1 from the first half, and the wait below would
  // succeed at once without testing anything.
  restartGame();
  openGame();
  ui()->ChangeBtn->c1->setSelectedIndex(1);
  // The path is replaced before the turn is announced, so the turn begins with the missing sound.
  phrase->audio = "audio/none.wav";
  phraseTurn(GameType::PhraseFollowRead);
  ASSERT_TRUE(eng().runUntil([&] { return ui()->LuYin->selectedIndex() == 1; }, 100000, 20s));
  EXPECT_FALSE(animator->getBool("talk"));
}

TEST_F(QuickGameWindowTest, TheMicrophonesResultIsShownStoredAndReportedASecondLaterAndASecondReleaseIsIgnored) {
  // The 300 ms delay keeps the evaluation pending while the second press and release are made; an
  // immediate reply could finish the scoring before them.
  server->reply("POST", kIsePath, 200, lesson_card_test::sentenceReply("I like it", "82"), {}, 300ms);
  openGame();
  phraseTurn(GameType::PhraseDirectRead);
  press();
  EXPECT_TRUE(BaiDuVoiceMgr::Instance().IsRecord);
  speak(0.1);
  release();
  EXPECT_EQ(shiBie()->selectedIndex(), 1) << "scored now";
  press();
  release();
  // The wait is on the stored entry, not on the event, because the event follows a second later
  // and its absence at this moment is checked below.
  ASSERT_TRUE(eng().runUntil([&] { return !game().isePhraseDatas.empty(); }, 100000, 20s));
  EXPECT_EQ(iseRequests(), 1u) << "evaluated once";
  EXPECT_EQ(shiBie()->selectedIndex(), 0);
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 0);
  EXPECT_NE(TopCmd::inst().Score.get(), nullptr) << "the score pops up";
  const IseData stored = game().isePhraseDatas[0];
  EXPECT_EQ(stored.Score, 82);
  EXPECT_EQ(stored.SourceUrl, "audio/like.wav") << "with the phrase's model sound";
  EXPECT_TRUE(events.empty()) << "not at once";
  // The delay is pinned from both sides at 30 frames a second: after 29 frames (0.97 s) nothing
  // may have been reported, and after 31 (1.03 s) the report must be there.
  frames(29);
  EXPECT_TRUE(events.empty());
  frames(2);
  EXPECT_EQ(events, std::vector<std::string>{"speakedFromUI 82"});
}

// The timing is the reverse of real scoring: here the word reports after a second and the phrase
// at once, while a real word reports at once and a real phrase after a second. A win counts as 100
// and a loss as 0.
TEST_F(QuickGameWindowTest, TheDevelopersTestModeDecidesByItsSwitchAndStoresNothing) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win);
    restartGame();
    // The mode is set before the game opens, and its object lives to the end of the loop body, so
    // it covers the word and the phrase of this pass.
    TestMode mode(win);
    openGame();
    const std::string score = win ? "speakedFromUI 100" : "speakedFromUI 0";
    holdWord(true);
    holdWord(true);
    EXPECT_FALSE(gameView()->IsStartSpeech);
    EXPECT_TRUE(events.empty()) << "a word reports a second later";
    // 31 frames are just over one second at 30 frames a second.
    frames(31);
    EXPECT_EQ(events, std::vector<std::string>{score});

    // The word's event is cleared first; both turns report the same text, so a leftover could pass
    // for the phrase's report.
    events.clear();
    phraseTurn(GameType::PhraseDirectRead);
    press();
    release();
    EXPECT_EQ(events, std::vector<std::string>{score}) << "the microphone at once";
    EXPECT_EQ(shiBie()->selectedIndex(), 0);
    EXPECT_EQ(ui()->LuYin->selectedIndex(), 0);
    EXPECT_FALSE(BaiDuVoiceMgr::Instance().IsRecord);
    EXPECT_TRUE(game().iseWordDatas.empty());
    EXPECT_TRUE(game().isePhraseDatas.empty());
    EXPECT_FALSE(engine::Settings::hasKey(PlayerPrefsDefine::Quick_Game_Word));
    EXPECT_FALSE(engine::Settings::hasKey(PlayerPrefsDefine::Quick_Game_Phrase));
  }
}

TEST_F(QuickGameWindowTest, TheHeadTipShowsTheWordCardOrTheTranslationCardAtThePointsAcross) {
  QuickGameCmd::inst().SetCardTips("cat", "猫", glm::vec3(0.0f), true);   // closed: nothing, no failure
  openGame();
  struct Case {
    const char* en;
    float x;
    bool wordStyle;
    const char* page;
  };
  // The last case has an empty text: it leads to the default page even though wordStyle is true,
  // and the text and position checks are skipped for it.
  const Case cases[] = {{"cat", 400, true, "单词卡"}, {"I like it.", 1300, false, "翻译卡"}, {"", 900, true, "默认"}};
  // The height is read before any tip is set. Each case then passes 777 as its y, so a tip that
  // followed the point vertically would show up as a changed height.
  const float y = ui()->BigTitleEN->y();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    gameView()->SetCardTips(c.en, "猫", {c.x, 777}, c.wordStyle);
    EXPECT_EQ(ui()->IsBigTitle->selectedPage(), c.page);
    if (*c.en) {
      EXPECT_EQ(ui()->BigTitleEN->text(), c.en);
      EXPECT_FLOAT_EQ(ui()->BigTitleEN->x(), c.x);
      EXPECT_FLOAT_EQ(ui()->BigTitleEN->y(), y) << "only across";
      EXPECT_EQ(ui()->BigTitleCN->text(), "猫");
      // Both Chinese fields are filled whichever card is shown, so the style decides the page and
      // not which field gets the text.
      EXPECT_EQ(ui()->TransBigTitleCN->text(), "猫");
    }
  }
  QuickGameCmd::inst().SetCardTips("", "", glm::vec3(INFINITY), true);   // a hidden tip has no place
  EXPECT_EQ(ui()->IsBigTitle->selectedPage(), "默认");
}

// The events name the mode being entered: the first tap leads to phrase mode and sends False for
// word mode, the second leads back and sends True. The microphone page follows the mode.
TEST_F(QuickGameWindowTest, TheSwitchTurnsBetweenWordAndPhraseModeAndSaysWhich) {
  openGame();
  phraseTurn(GameType::PhraseDirectRead);   // the bubble is up
  tap(ui()->ChangeBtn);
  EXPECT_EQ(ui()->ChangeBtn->c1->selectedIndex(), 1);
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 1);
  tap(ui()->ChangeBtn);
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"magicCardWordMode False", "magicCardWordMode True"}));
}

TEST_F(QuickGameWindowTest, TheReplayPageIsChosenByTheNodeTypeAndItsRowsReplayTheRecordings) {
  struct Case {
    MapNodeType type;
    const char* page;
  };
  // A Scene node has no replay page of its own, so the tap must leave the default page selected.
  for (const Case& c : {Case{MapNodeType::Word, "单词"}, Case{MapNodeType::Phrase, "短句"},
                        Case{MapNodeType::Scene, "默认"}}) {
    SCOPED_TRACE(c.page);
    restartGame();
    openGame();
    QuickGameCmd::inst().SetNodeType(c.type);
    tap(ui()->PlaybackBtn);
    EXPECT_EQ(ui()->c1->selectedPage(), c.page);
  }

  // Rows: one per stored attempt, numbered from 0; a recording outside the cache plays as missing.
  restartGame();
  const std::string inside = "recording/20240310080000.wav";
  // Both recordings exist on disk, one in the data directory and one in the temporary directory.
  // The second row's silence therefore comes from its path being refused, not from a file that is
  // absent.
  data.write(inside, wavBytes(0.4));
  temporary.write("x.wav", wavBytes(0.4));
  openGame();
  game().AddIseWordData(true, 91.5f, "", inside, "");
  // This builds a relative path that climbs out: for a temporary directory ending in /abc it gives
  // ../abc/x.wav.
  game().AddIseWordData(false, 30, "", std::string("../") + temporary.path().substr(temporary.path().rfind('/') + 1) +
                                           "/x.wav", "");
  game().AddIsePhraseData(true, 80, "I [color=#FF3300]like[/color] it.", inside, "audio/like.wav");
  tap(ui()->PlaybackBtn);
  frames(2);
  gui::UIList* words = ui()->WordGroup->Words;
  ASSERT_EQ(words->numChildren(), 2);
  // The cast checks the row's class as well: a row made from another item gives null and stops the
  // test at the asserts below.
  auto* first = dynamic_cast<ViewCom::UI_dclymc*>(words->getChildAt(0));
  auto* second = dynamic_cast<ViewCom::UI_dclymc*>(words->getChildAt(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->NumTxt->text(), "No.0");
  // 91.5 is shown as 91, again without rounding up.
  EXPECT_EQ(first->ScoreTxt->text(), "91");
  EXPECT_EQ(second->NumTxt->text(), "No.1");
  EXPECT_EQ(second->ScoreTxt->text(), "30");
  ASSERT_EQ(ui()->PhraseGroup->Phrases->numChildren(), 1);
  auto* phraseRow = dynamic_cast<ViewCom::UI_dclymc2*>(ui()->PhraseGroup->Phrases->getChildAt(0));
  ASSERT_NE(phraseRow, nullptr);
  // The colour markup stays in the row's text, so the marked words of the evaluation survive into
  // the replay page.
  EXPECT_EQ(phraseRow->PhraseTxt->text(), "I [color=#FF3300]like[/color] it.");
  EXPECT_EQ(phraseRow->ScoreTxt->text(), "80");

  // The source is fetched anew on each call and may still be null, so the check can be polled
  // before anything has played.
  auto playing = [] {
    engine::AudioSource* source = SoundService::Instance().m_audioSource.get();
    return source && source->isPlaying() && source->clip();
  };
  // The refused row is clicked first, while nothing is playing; after the good one, its sound
  // could be mistaken for the refused recording.
  second->ReplayBtn->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return log.containsPart("[LoadError] Refused path"); }, 100000, 20s));
  frames(2);
  EXPECT_FALSE(playing()) << "a path leading out of the cache is not read";
  first->ReplayBtn->dispatchClick();
  EXPECT_TRUE(eng().runUntil(playing, 100000, 20s)) << "the child hears the recording";

  // Closing the page shows the bubble again.
  phraseTurn(GameType::PhraseDirectRead);
  ui()->PlaybackBtn->dispatchClick();   // the bubble may lie over the buttons
  EXPECT_FALSE(DialogueInsMgr::Instance().UI_DialoguePop()->visible());
  ui()->CloseBtn->dispatchClick();
  EXPECT_EQ(ui()->c1->selectedPage(), "默认");
  EXPECT_TRUE(DialogueInsMgr::Instance().UI_DialoguePop()->visible());
}

TEST_F(QuickGameWindowTest, TheScanButtonOpensTheScannerFromInsideTheMode) {
  openGame();
  // The type is set before the tap, so the IsType checked below is the state the button's own path
  // left behind.
  ScanCodeCmd::inst().SetType(1);
  tap(ui()->ScanBtn);
  EXPECT_FALSE(ScanCodeCmd::inst().model()->IsType);
  EXPECT_NE(modules().getModule<ScanCodeUI>(), nullptr);
}

// Both ways out must end in the same state, so every check after the branch is shared. The
// portrait check means something only because each pass first turns the screen to landscape and
// waits until it has turned.
TEST_F(QuickGameWindowTest, LeavingTurnsToPortraitSwitchesToLoginDestroysTheWindowAndOpensTheHub) {
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "the back key" : "the back button");
    restartGame();
    // The magic-card mode runs in landscape.
    ScreenService::Instance().SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft, nullptr);
    ASSERT_TRUE(eng().runUntil([&] { return eng().screen().width() > eng().screen().height(); }, 300));
    openGame();
    // A follow-read turn is in progress when the mode is left, so the exit also has to leave the
    // speaker not talking, as the last check requires.
    phraseTurn(GameType::PhraseFollowRead);
    QuickGameView* view = gameView();
    // The weak reference does not keep the view alive. It tells a destroyed view from one that is
    // only closed, which window() returning null would not.
    core::WeakRef<QuickGameView> held(view);
    if (byKey) {
      // The key is held down across one whole frame, so that the frame's input handling can see it
      // before the release.
      eng().input().press(engine::Key::Escape);
      frames(1);
      eng().input().release(engine::Key::Escape);
    } else {
      ui()->Close->dispatchClick();   // the bubble may lie over it
    }
    ASSERT_TRUE(eng().runUntil([&] { return modules().getModule<MapUI>() != nullptr; }, 300));
    EXPECT_TRUE(engine::isPortrait(eng().screen().orientation()));
    EXPECT_EQ(SceneMgr::Instance().switches,
              (std::vector<SceneMgr::Switch>{{SceneName::Login, LoadingPanelShowMode::BeginWithEnd}}));
    EXPECT_EQ(window(), nullptr);
    frames(1);
    EXPECT_FALSE(held) << "destroyed";
    // No listener may remain: an event raised later would otherwise call into a view that no
    // longer exists.
    EXPECT_EQ(listeners(EventDefine::SPEAKABLE_TRIGGER), 0u);
    EXPECT_EQ(listeners(EventDefine::TRIGGER_GAME), 0u);
    EXPECT_TRUE(KeyBoardBackMgr::Instance().m_callback.empty()) << "the back key is free again";
    EXPECT_FALSE(animator->getBool("talk"));
  }
}

}  // namespace

namespace {

// The screen looks its microphone area up as "录音": an item naming it "LuYin" leaves the field empty.
class QuickGameBindings : public EngineTest, public ::testing::WithParamInterface<const char*> {};

// The description is a renamed copy, so the real package stays as it is. Renaming "录音" to itself
// is the control case; with "LuYin" the field must stay null while the neighbouring members still
// bind.
TEST_P(QuickGameBindings, TheMicrophoneAreaBindsByItsChineseNameOnly) {
  const std::string name = GetParam();
  nlohmann::json description = viewcom_copy::viewComDescription();
  viewcom_copy::renameController(description, "QuickGame", "录音", name);
  ASSERT_NE(gui::UIPackage::addPackageFromJson(description, "ViewCom (test copy)"), nullptr);
  // The screen classes are registered before the instance is created, because CreateInstance has
  // to yield the typed screen whose fields are checked.
  ViewCom::ViewComBinder::BindAll();
  ViewCom::UI_QuickGame* screen = ViewCom::UI_QuickGame::CreateInstance();
  ASSERT_NE(screen, nullptr);
  // Comparing the two truth values covers both parameters in one line: bound for "录音", null for
  // "LuYin".
  EXPECT_EQ(screen->LuYin != nullptr, name == "录音");
  ASSERT_NE(screen->WordGroup, nullptr);
  EXPECT_NE(screen->WordGroup->Words, nullptr);
  ASSERT_NE(screen->ChangeBtn, nullptr);
  EXPECT_NE(screen->ChangeBtn->c1, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, QuickGameBindings, ::testing::Values("录音", "LuYin"));

}  // namespace
