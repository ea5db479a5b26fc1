// The word card topic window as the course map, the HUD and the fill-blank
// battle drive it: the life bar and the card faces drawn from the model a
// frame after each change (the English in lower case, the picture only
// when the word has one, a card without a word leaving the faces), what an
// Init does with and without a window, the page log, the volume ripple,
// what the view's destruction gives back, the reading variants' turn under
// the developer switch and the choice view, which nothing else makes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WordCardTopicFixture.h"
#include "content/ConstInfo.h"
#include "content/MapNode.h"
#include "exercises/WordCardChoiceTopic.h"
#include "exercises/WordCardDirectReadTopic.h"
#include "exercises/WordCardFollowReadTopic.h"
#include "framework/sound/SoundMgr.h"
#include "framework/tasks/TaskService.h"
#include "framework/ui/UIManager.h"
#include "platform/gui/UIElements.h"
#include "server/api/AppConfig.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/video/VideoMgr.h"

namespace {

using namespace word_card_topic_test;

using WordCardTopicTest = WordCardTopicFixture;

// rfind with position 0 matches at the start of the line only, so a line that merely mentions the
// text further on is left out. The lines keep the order in which they were logged.
std::vector<std::string> pageLines(const core::LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& line : log.lines())
    if (line.text.rfind("selectedPage:", 0) == 0) lines.push_back(line.text);
  return lines;
}

TEST_F(WordCardTopicTest, TheLifeBarShowsAHundredOfAHundredUntilTheHudForwardsTheLives) {
  ViewCom::UI_WordCardTopic* ui = open();
  // Wrong values are put in first, so the hundreds seen after the frame must come from a redraw
  // and not from the view's initial state.
  ui->Life->setValue(0);
  ui->Life->setMax(1);
  frames(1);
  EXPECT_EQ(ui->Life->value(), 100);
  EXPECT_EQ(ui->Life->max(), 100);
  EXPECT_TRUE(log.contains("avatar life 100  100"));

  cmd().SetDecreaseLife(2.5f, 10);
  EXPECT_EQ(ui->Life->value(), 100) << "drawn in the next frame";
  frames(1);
  EXPECT_EQ(ui->Life->value(), 2.5);
  EXPECT_EQ(ui->Life->max(), 10);
  EXPECT_TRUE(log.contains("avatar life 2.5  10"));
}

TEST_F(WordCardTopicTest, TheFacesShowTheWordInLowerCaseAndItsPictureOnlyWhenItHasOne) {
  struct Case {
    const char* name;
    std::shared_ptr<WordData> word;
    const char* picture;   // both loaders' url after the redraw, below the asset root
    const char* english;
  };
  // The rows share one window and depend on their order: the second word has no picture, and the
  // expected url is the one the first row left in both loaders.
  const Case cases[] = {
      {"a word with a picture", makeWord("Cat", "猫", "icon/cat.png", "", "/kæt/"), "icon/cat.png", "cat"},
      {"a word without one keeps the last picture", makeWord("ICE Cream", "冰淇淋", "", "", "/aɪs kriːm/"),
       "icon/cat.png", "ice cream"},
      {"another picture", makeWord("apple", "苹果", "icon/apple.png", "", "/ˈæpl/"), "icon/apple.png", "apple"},
  };
  ViewCom::UI_WordCardTopic* ui = open();
  ViewCom::UI_GenDuKa2* reading = ui->ReadCard->Card;
  ViewCom::UI_TianKongKamc* spelling = ui->FillCard->Card;
  auto card = std::make_shared<MapNode>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cmd().SetEnLevelVoCmd(card, c.word);
    frames(1);
    const std::string url = AppConfig::ASSET_ROOT_PATH() + c.picture;
    EXPECT_EQ(reading->Loader->url(), url);
    EXPECT_EQ(spelling->Loader->url(), url);
    EXPECT_EQ(reading->EN->text(), c.english);
    EXPECT_EQ(reading->CN->text(), c.word->ch);
    EXPECT_EQ(reading->Ipa->text(), c.word->ipa);
    EXPECT_EQ(spelling->CN->text(), c.word->ch);
  }
  // The lower case belongs to the drawing. Changing the record itself would harm the spelling
  // game, where a capital is a letter of its own.
  EXPECT_EQ(cases[1].word->en, "ICE Cream") << "the record keeps its own case";
}

TEST_F(WordCardTopicTest, ACardWithoutAWordLeavesTheFacesAndStillRedrawsTheLife) {
  ViewCom::UI_WordCardTopic* ui = open();
  cmd().SetEnLevelVoCmd(std::make_shared<MapNode>(), cat);
  frames(1);
  ASSERT_EQ(ui->ReadCard->Card->EN->text(), "cat");

  // Kept in a local because the model's reference is weak. A temporary would be gone before the
  // lock below could find it.
  auto translationCard = std::make_shared<MapNode>();
  model().CurrentLife = 4;   // changed without a refresh: only the card's set redraws it
  model().TotalLife = 10;
  // An empty reference stands for a card without a word. It must replace the model's current word
  // although the faces go on showing the old one.
  cmd().SetEnLevelVoCmd(translationCard, ContentRef<WordData>());
  frames(1);
  EXPECT_EQ(model().CurrentCard.lock(), translationCard);
  EXPECT_EQ(model().CurrentWord.lock(), nullptr);
  EXPECT_EQ(ui->ReadCard->Card->EN->text(), "cat");
  EXPECT_EQ(ui->ReadCard->Card->CN->text(), "猫");
  EXPECT_EQ(ui->ReadCard->Card->Ipa->text(), "/kæt/");
  EXPECT_EQ(ui->FillCard->Card->CN->text(), "猫");
  EXPECT_EQ(ui->ReadCard->Card->Loader->url(), AppConfig::ASSET_ROOT_PATH() + "icon/cat.png");
  EXPECT_EQ(ui->Life->value(), 4);
  EXPECT_EQ(ui->Life->max(), 10);
}

struct InitCase {
  const char* name;
  // A pointer to member lets one loop run all five entry points, which share this signature.
  void (WordCardTopicCmd::*init)(ContentRef<WordData>);
  const char* page;   // the open window's page after the Init
};
// Five entries lead to three pages: the tips game shares the page of the plain one, and the review
// that of repeating after.
const InitCase kInits[] = {
    {"FillBlankInit", &WordCardTopicCmd::FillBlankInit, "填空"},
    {"FillBlankTips", &WordCardTopicCmd::FillBlankTips, "填空"},
    {"DirectReadInit", &WordCardTopicCmd::DirectReadInit, "直接读"},
    {"FollowReadInit", &WordCardTopicCmd::FollowReadInit, "跟读"},
    {"ReviewReadInit", &WordCardTopicCmd::ReviewReadInit, "跟读"},
};

TEST_F(WordCardTopicTest, AnInitWithoutAWindowOnlyStoresTheGamesWord) {
  // Run twice, before any window exists and after one was destroyed, since a leftover view could
  // still react in the second case.
  auto check = [&](const char* when) {
    for (const InitCase& c : kInits) {
      SCOPED_TRACE(std::string(when) + ": " + c.name);
      // Emptied before each row. All rows set the same word, so without this an Init that stored
      // nothing would pass on the word of the row before.
      model().CardDataBase = ContentRef<WordData>();
      (cmd().*c.init)(apple);
      EXPECT_EQ(model().CardDataBase.lock(), apple);
      EXPECT_EQ(window(), nullptr) << "no window is made";
      // Both places are checked, the task that is running and the list of those waiting.
      EXPECT_EQ(TaskService::Instance().task, nullptr) << "no turn is queued";
      EXPECT_TRUE(TaskService::Instance().tasks.empty());
    }
  };
  check("never opened");
  open();
  closeAndDestroy();
  frames(1);
  EXPECT_EQ(view(), nullptr) << "the disposal empties the group's views";
  EXPECT_EQ(fill(), nullptr);
  check("destroyed");
  // Three seconds for a late report from a turn that should never have begun.
  frames(90);
  EXPECT_TRUE(scores.empty());
}

TEST_F(WordCardTopicTest, AnInitWithAWindowReachesItsVariantViewWhichTurnsThePage) {
  for (const InitCase& c : kInits) {
    SCOPED_TRACE(c.name);
    // Each row gets a window of its own, because the page left by the previous Init would make the
    // check of the default page fail.
    ViewCom::UI_WordCardTopic* ui = open();
    ASSERT_EQ(ui->c1->selectedPage(), "默认") << "a new window starts on the default page";
    (cmd().*c.init)(cat);
    EXPECT_EQ(model().CardDataBase.lock(), cat);
    // Read straight after the Init with no frame in between: the page turns within the call,
    // unlike the faces and the life bar, which wait for the next frame.
    EXPECT_EQ(ui->c1->selectedPage(), c.page);
    closeAndDestroy();
    frames(1);
    TaskService::Instance().destory();   // the next row starts with an idle queue
  }
}

TEST_F(WordCardTopicTest, EveryChangeOfTheVariantPageIsLoggedWithThePreviousPage) {
  gui::Controller* c1 = open()->c1;
  // Drops what the opening logged, so that only the choices below are counted.
  log.clear();
  // Five choices give four lines, as the third repeats the second. Each line's previous page is
  // the page of the line before it, beginning with the default.
  for (const char* page : {"填空", "直接读", "直接读", "选择", "默认"}) c1->setSelectedPage(page);
  EXPECT_EQ(pageLines(log), (std::vector<std::string>{
                                "selectedPage:填空  previousPage:默认",
                                "selectedPage:直接读  previousPage:填空",
                                "selectedPage:选择  previousPage:直接读",
                                "selectedPage:默认  previousPage:选择",
                            })) << "a page chosen again changes nothing";
}

TEST_F(WordCardTopicTest, ALoudVoiceRipplesFromTheWaveOnlyAboveFiftyAndOnlyWhileTheWindowIsOnTheStage) {
  // Counts the images in the top layer that are not disposed yet. Other images may be there too,
  // so the tests compare the count before and after and never the number itself.
  auto ripples = [] {
    int n = 0;
    for (gui::UIObject* child : UIManager::Instance().top->children())
      n += dynamic_cast<gui::UIImage*>(child) != nullptr && !child->isDisposed();
    return n;
  };
  struct Case {
    float level;
    int ripples;
  };
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  open();
  // The limit itself, 0.05, gives no ripple and 0.051 gives one. A louder voice still gives one,
  // not several.
  for (const Case& c : {Case{0.0f, 0}, Case{0.05f, 0}, Case{0.051f, 1}, Case{0.3f, 1}}) {
    SCOPED_TRACE(c.level);
    const int before = ripples();
    hub.SoundVolume.invoke(c.level);
    EXPECT_EQ(ripples(), before + c.ripples);
  }
  closeAndDestroy();
  frames(60);
  // Counted after the wait and right before the last call, so ripples that end while the window
  // closes cannot disturb the comparison.
  const int after = ripples();
  hub.SoundVolume.invoke(0.3f);
  EXPECT_EQ(ripples(), after) << "the listener left with the wave";
}

TEST_F(WordCardTopicTest, DestroyingTheWindowUnmutesTheVideoAndReturnsTheMusicToItsDefault) {
  SoundMgr& sound = SoundMgr::Instance();
  // Sets a default of 0.7 and then lowers the current volume, so the two differ and a return to
  // the default can be seen.
  sound.PlayBackGround("Effects/btn", 0.7f);
  sound.BackGroundVolumeLow();
  VideoMgr& video = VideoMgr::Instance();
  video.Play(data.write("a.mp4", "SIMVIDEO duration=8000 width=32 height=18\n"), 0, false, true);
  frames(3);
  // The video has to be muted at this point, or the unmuting checked at the end would prove
  // nothing.
  ASSERT_TRUE(video.mediaPlayer->muted());

  open();
  frames(2);
  // The two ways to close are compared here: this one keeps the view, so video and music stay as
  // they are, and only the destruction below restores them.
  modules().close<WordCardTopicUI>(false);
  EXPECT_TRUE(video.mediaPlayer->muted()) << "a close without destruction gives nothing back";
  EXPECT_LT(sound.m_CurrentVolume, sound.m_DefaultVolume);
  closeAndDestroy();
  EXPECT_FALSE(video.mediaPlayer->muted());
  EXPECT_FLOAT_EQ(sound.m_CurrentVolume, sound.m_DefaultVolume);
  // The music must come back by raising the current volume to the default, not by lowering the
  // default to meet it.
  EXPECT_FLOAT_EQ(sound.m_DefaultVolume, 0.7f);
}

// ---- the reading variants (nothing in the game starts them) ------------------------

TEST_F(WordCardTopicTest, AReadingTurnUnderTheDeveloperSwitchReportsItsScoreAndEndsOnTheDefaultPage) {
  struct Case {
    const char* name;
    void (WordCardTopicCmd::*init)(ContentRef<WordData>);
    bool win;
    float score;
    const char* pageAtTheReport;   // a right read-by-yourself turn leaves its page before reporting
  };
  const Case cases[] = {
      {"read by yourself, right", &WordCardTopicCmd::DirectReadInit, true, 100, "默认"},
      {"read by yourself, wrong", &WordCardTopicCmd::DirectReadInit, false, 0, "直接读"},
      {"repeat after, right", &WordCardTopicCmd::FollowReadInit, true, 100, "跟读"},
  };
  StartupUI::IsTest = true;
  serveSound("audio/cat.wav", 1.0);
  // The reading time of the word in frames, thirty to a second. It places the half-way check and
  // limits the wait for the report.
  const int turnFrames = static_cast<int>(ConstInfo::GetTime("cat") * 30);
  ViewCom::UI_WordCardTopic* ui = nullptr;
  std::vector<std::string> pages;
  // Notes the page at the moment of the report. It cannot be read afterwards, since by then both
  // variants are back on the default page and their difference is gone. With no window it notes
  // "-".
  EventMgr::Instance().AddEventListener(EventDefine::SPEAKED, EventMgr::Listener([&](const ObjectArray&) {
                                          pages.push_back(ui ? ui->c1->selectedPage() : std::string("-"));
                                        }),
                                        EventSource::Course);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Under the developer switch this flag settles whether the reading counts as right, so no
    // speech is needed.
    StartupUI::WinOrLose = c.win;
    scores.clear();
    pages.clear();
    ui = open();
    // Shown by hand first, so that finding it hidden at the end means the turn hid it.
    ui->ReadCard->XueCao->setSelectedPage("显示");
    (cmd().*c.init)(cat);
    frames(2);
    EXPECT_EQ(ui->VoiceWareCtrl->selectedPage(), "隐藏") << "the recording waits for the lead-in";
    // Five seconds cover the one-second sound and the lead-in before the recording starts.
    ASSERT_TRUE(eng().runUntil([&] { return ui->VoiceWareCtrl->selectedPage() == "显示"; }, 30 * 5));
    frames(turnFrames / 2);
    // Half the time has passed, so both bars must stand half a unit below their maximum. The
    // tolerance of 0.05 absorbs the frames around the start.
    const double half = ui->ReadCard->Times->max() - 0.5;
    EXPECT_NEAR(ui->ReadCard->Times->value(), half, 0.05) << "the bar drains by the completed fraction";
    EXPECT_NEAR(ui->Time->value(), half, 0.05);
    EXPECT_TRUE(scores.empty()) << "still reading";
    ASSERT_TRUE(eng().runUntil([&] { return !scores.empty(); }, turnFrames));
    EXPECT_EQ(scores, std::vector<float>{c.score});
    EXPECT_EQ(pages, std::vector<std::string>{c.pageAtTheReport});
    EXPECT_EQ(ui->c1->selectedPage(), "默认");
    EXPECT_EQ(ui->VoiceWareCtrl->selectedPage(), "隐藏");
    EXPECT_EQ(ui->ReadCard->XueCao->selectedPage(), "隐藏");
    closeAndDestroy();
    // The view is destroyed, and the listener, which captures this pointer by reference, must not
    // reach it any more.
    ui = nullptr;
    frames(1);
  }
}

TEST_F(WordCardTopicTest, OutsideTheDeveloperSwitchTheOldRecordingEntriesNeverAnswerTheTurn) {
  ViewCom::UI_WordCardTopic* ui = open();
  cmd().DirectReadInit(cat);
  // The recording must be seen to start and then to stop, so that the silence checked below is
  // that of a finished recording. Ten seconds later there is still no score and the page has not
  // turned back.
  ASSERT_TRUE(eng().runUntil([&] { return ui->VoiceWareCtrl->selectedPage() == "显示"; }, 30 * 5));
  ASSERT_TRUE(eng().runUntil([&] { return ui->VoiceWareCtrl->selectedPage() == "隐藏"; }, 30 * 3));
  frames(30 * 10);
  EXPECT_TRUE(scores.empty());
  EXPECT_EQ(ui->c1->selectedPage(), "直接读");
}

// ---- the choice variant (made by hand: nothing in the game makes it) ----------------

TEST_F(WordCardTopicTest, AChosenCardReportsWhetherItIsTheCardsWordAndPutsEveryCardBackToRest) {
  ViewCom::UI_WordCardTopic* ui = open();
  auto choice = std::make_unique<WordCardChoiceTopic>(window());
  auto dog = makeWord("dog", "狗", "icon/dog.png");
  cmd().SetEnLevelVoCmd(std::make_shared<MapNode>(), cat);
  // The four words go to Card0 to Card3 in this order. The card's own word is at index 1, so card
  // 1 is the right pick and the others are wrong.
  choice->CurrentWords = {dog, cat, apple, makeWord("pig", "猪")};
  frames(1);
  ViewCom::UI_XuanZeKamc* cards[] = {ui->CardGroup->Card0, ui->CardGroup->Card1, ui->CardGroup->Card2,
                                     ui->CardGroup->Card3};
  EXPECT_EQ(cards[1]->EN->text(), "cat");
  EXPECT_EQ(cards[0]->CN->text(), "狗");
  EXPECT_EQ(cards[2]->Loader->url(), AppConfig::ASSET_ROOT_PATH() + "icon/apple.png");

  struct Case {
    const char* name;
    int card;
    const char* pageDuringThePick;   // the window's page while the judgement plays
    std::vector<float> reports;
  };
  const Case cases[] = {
      {"the card's word", 1, "选择", {100}},
      {"another word", 2, "选择", {0}},
      {"another word after the page turned away", 0, "默认", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scores.clear();
    // Set again for each row, because a finished pick turns the window back to the default page.
    ui->c1->setSelectedPage("选择");
    cards[c.card]->dispatchClick();
    EXPECT_TRUE(choice->IsChoice);
    // A second click while IsChoice is set must not count. Otherwise the right pick of the first
    // row could be followed by a zero for "pig".
    cards[3]->dispatchClick();   // ignored while the pick plays
    ui->c1->setSelectedPage(c.pageDuringThePick);
    // The wait is evaluated first, so the row that expects no report really runs the full ten
    // seconds before the second condition lets it pass.
    ASSERT_TRUE(eng().runUntil([&] { return !scores.empty(); }, 30 * 10) || c.reports.empty());
    frames(30);
    EXPECT_EQ(scores, c.reports);
    if (c.reports.empty()) {
      EXPECT_TRUE(choice->IsChoice) << "without a report the pick is never over";
      // Ends the open pick by hand, so that the checks of the resting state below hold for this
      // row too. Whatever it adds to the scores is dropped.
      choice->Report(0);
      scores.clear();
    }
    EXPECT_FALSE(choice->IsChoice);
    EXPECT_EQ(ui->c1->selectedPage(), "默认");
    for (ViewCom::UI_XuanZeKamc* card : cards) EXPECT_EQ(card->c1->selectedPage(), "默认");
  }
  closeAndDestroy();
}

}  // namespace
