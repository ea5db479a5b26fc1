// The HUD's view: what its creation sets up and its destruction undoes; the
// redraw from the model and the account; the drawing operations TopCmd
// reaches; the game window each game of each card opens; the events the
// scene-card and role-play windows keep from the HUD; the heart that flies
// in when a life is added.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TopViewFixture.h"
#include "exercises/SceneCardUI.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/WordCardFillTopic.h"
#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/RolePlayUI.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/sound/SoundMgr.h"
#include "missions/GameType.h"
#include "missions/StartMapLearnCmd.h"
#include "platform/engine/Settings.h"
#include "server/api/AppConfig.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_lifemc.h"
#include "world/map/MapCmd.h"

namespace {

using namespace top_view_test;

// The first test walks this list by index against its listener counts, so an event the view newly
// subscribes to is checked there once its name is added here. The order of the names does not
// matter.
const char* const kViewEvents[] = {
    EventDefine::OPEN_MISSION_COMPLETED_UI, EventDefine::OPEN_MISSION_FAILED_UI, EventDefine::TRIGGER_GAME,
    EventDefine::MISSION_PROGRESS,          EventDefine::END_GAME,               EventDefine::MISSION_START,
    EventDefine::LOAD_CARD_SCENE_COMPLETED, EventDefine::REFRESH_GAME_COUNT,     EventDefine::SPEAKABLE_TRIGGER};

using TopViewTest = TopViewFixture;

// Each listener count is compared with the count taken before the HUD opened, not with a fixed
// number, so other subscribers to the same events do not disturb the test. Opening must add
// exactly one listener per event, and closing must take exactly that one away.
TEST_F(TopViewTest, CreationHooksTheNineEventsAndTheBackKeyAndDestructionLetsGo) {
  std::vector<std::size_t> before;
  for (const char* name : kViewEvents) before.push_back(listeners(name));
  const std::size_t keysBefore = KeyBoardBackMgr::Instance().m_callback.size();
  // The three totals start at non-zero values, so the zeros expected after opening can only come
  // from the HUD's creation.
  model().CoinNum = 5;
  model().GiftNum = 6;
  model().DiamondNum = 7;

  ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
  for (std::size_t i = 0; i < std::size(kViewEvents); ++i)
    EXPECT_EQ(listeners(kViewEvents[i]), before[i] + 1) << kViewEvents[i];
  EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.size(), keysBefore + 1);
  EXPECT_EQ(model().CoinNum, 0);
  EXPECT_EQ(model().GiftNum, 0);
  EXPECT_EQ(model().DiamondNum, 0);
  ASSERT_NE(top(), nullptr);
  EXPECT_EQ(top()->Progress->value(), 0);
  EXPECT_EQ(top()->Progress->max(), 1);
  EXPECT_EQ(top()->TV->rotation(), 0);
  EXPECT_EQ(top()->TVBig->rotation(), top()->TV->rotation());
  EXPECT_EQ(top()->TVBig->scaleX(), top()->TV->scaleX());

  // The frame after the close is needed because the view is freed at the end of a frame, not
  // inside the call. Only then can the listener counts fall back and view() return null.
  modules().close<TopUI>(true);
  frames(1);
  for (std::size_t i = 0; i < std::size(kViewEvents); ++i)
    EXPECT_EQ(listeners(kViewEvents[i]), before[i]) << kViewEvents[i];
  EXPECT_EQ(KeyBoardBackMgr::Instance().m_callback.size(), keysBefore);
  EXPECT_EQ(view(), nullptr);
  // The bus no longer reaches a view: the card's events change nothing and fail nothing.
  raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  // With a live HUD the same event records "missionStart True", so an empty list shows that no
  // view answered it.
  EXPECT_TRUE(events.empty());
}

// Each row puts its values into the model and the account, asks TopCmd for one redraw and reads
// the widgets back. Nothing may depend on the row before, because rows change the card's type or
// drop the card altogether.
TEST_F(TopViewTest, TheRedrawShowsTheCardTheGradeTheTotalsTheEnemyAndTheHearts) {
  struct Case {
    const char* name;
    std::function<void(TopViewTest&)> arrange;   // after the HUD is open for a word card
    int grade;
    float lives;
    bool progressShown;
    int gradeIndex;
    // Page 4 is the starting point because no row that should move the hearts ends there. A final
    // 4 therefore means the redraw left them alone.
    int heartsPage;                               // the hearts were left at page 4 before the redraw
  };
  // The expected grade pages fit (tens - 1) * 2 + units: 10 gives 0, 31 gives 2 * 2 + 1 = 5 and 61
  // gives 11, the last of the twelve. Lives lose their fraction, so 2.7 shows page 2. 10 is the
  // highest value that still selects a page, while 11 and 12.5 select none.
  const Case cases[] = {
      {"a word card shows the progress", [](TopViewTest&) {}, 31, 3, true, 5, 3},
      {"a phrase card hides it",
       [](TopViewTest& t) { t.card->type = MapNodeType::Phrase; }, 10, 10, false, 0, 10},
      {"without a card it is hidden too",
       [](TopViewTest& t) { t.card.reset(); }, 61, 2.7f, false, 11, 2},
      {"a grade outside the twelve selects no page", [](TopViewTest&) {}, 99, 0, true, -1, 0},
      {"lives at the page count leave the hearts", [](TopViewTest&) {}, 20, 11, true, 2, 4},
      {"and above it too", [](TopViewTest&) {}, 21, 12.5f, true, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartRun();
    ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
    c.arrange(*this);
    MapCmd::inst().SetSelectGradeID(c.grade);
    model().CurrentLife = c.lives;
    // A quarter is exact in both float and double, so the widened value can be compared without a
    // tolerance below.
    model().EnemyLife = 0.25f;
    // The column serves twice: here as the enemy's visibility flag, and below as the visibility
    // expected of the progress bar. That way both pages of EnemyLifeCtrl are covered without a
    // column of their own.
    model().IsEnemyBloodVisible = c.progressShown;
    UserInfo::myUserData()->gold = 1234;
    top()->LifeNum->c1->setSelectedIndex(4);
    TopCmd::inst().execute();
    frames(1);

    EXPECT_EQ(top()->Progress->visible(), c.progressShown);
    EXPECT_EQ(top()->GradeContext->NianJitxt->selectedIndex(), c.gradeIndex);
    EXPECT_EQ(top()->LifeNum->c1->selectedIndex(), c.heartsPage);
    EXPECT_EQ(top()->CoinNum->text(), "1234");
    EXPECT_EQ(top()->DiamondNum->text(), "3");
    EXPECT_DOUBLE_EQ(top()->EnemyLife->value(), 0.25);
    EXPECT_EQ(top()->EnemyLifeCtrl->selectedIndex(), c.progressShown ? 1 : 0);
    // This reads the fixture's card after arrange has run, so the row that dropped the card
    // expects an empty address, while the phrase row still expects the picture.
    EXPECT_EQ(top()->Loader->url(), card ? AppConfig::ASSET_ROOT_PATH() + "icon/card7.png" : "");
  }
}

TEST_F(TopViewTest, TheDrawingOperationsSetTheirPagesTitlesAndTransitions) {
  ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
  ViewCom::UI_Topui* ui = top();

  // Index 7 must land on the same page as 2, so a value past the named ones is accepted and
  // treated like 2.
  const std::pair<int, const char*> lifeRows[] = {{0, "默认"}, {1, "否"}, {2, "是"}, {7, "是"}};
  for (const auto& [index, page] : lifeRows) {
    TopCmd::inst().SetLifeVisible(index);
    EXPECT_EQ(ui->IsGame->selectedPage(), page) << index;
  }

  // The last argument picks between the word page and the translation page, and the x of the
  // position moves the English title. The three calls build on each other: the empty title at the
  // end must leave the text and the x of 50 from the second call, not take 900.
  view()->SetCardTips("apple", "苹果", {321, 0}, true);
  EXPECT_EQ(ui->IsBigTitle->selectedPage(), "单词卡");
  EXPECT_EQ(ui->BigTitleEN->text(), "apple");
  EXPECT_EQ(ui->BigTitleCN->text(), "苹果");
  EXPECT_EQ(ui->TransBigTitleCN->text(), "苹果");
  EXPECT_EQ(ui->BigTitleEN->x(), 321);
  view()->SetCardTips("I like it", "我喜欢", {50, 0}, false);
  EXPECT_EQ(ui->IsBigTitle->selectedPage(), "翻译卡");
  view()->SetCardTips("", "不显示", {900, 0}, true);
  EXPECT_EQ(ui->IsBigTitle->selectedPage(), "默认");
  EXPECT_EQ(ui->BigTitleCN->text(), "我喜欢") << "an empty title changes nothing else";
  EXPECT_EQ(ui->BigTitleEN->x(), 50);

  TopCmd::inst().PLayBlood();
  EXPECT_TRUE(ui->Blood->t0->playing());
  // The count is taken just before SetDiamond, so the check demands exactly one redraw, made
  // inside the call without waiting for a frame.
  const int redraws = view()->updates;
  TopCmd::inst().SetDiamond(2);
  EXPECT_TRUE(ui->t3->playing());
  EXPECT_EQ(view()->updates, redraws + 1) << "redrawn at once";

  // The count-down page: the card scene's arrival starts it and its animation ends it; from TopCmd it ends
  // after two seconds of game time.
  raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  EXPECT_EQ(events, (std::vector<std::string>{"missionStart True"}));
  EXPECT_EQ(ui->Page->selectedPage(), "倒计时");
  EXPECT_TRUE(ui->CountDown->DaoJiShiDongHua->playing());
  // The first count-down must have put the page back before the second half sets it by hand,
  // otherwise a late end of the animation could be taken for the work of StartCountDown.
  ASSERT_TRUE(eng().runUntil([&] { return ui->Page->selectedPage() == "默认"; }, 200));
  ui->Page->setSelectedPage("倒计时");
  TopCmd::inst().StartCountDown();
  // At 30 frames a second, 57 frames are 1.9 s, just short of the two seconds. The 5 more make 62
  // frames, about 2.07 s, just past them.
  frames(57);
  EXPECT_EQ(ui->Page->selectedPage(), "倒计时");
  frames(5);
  EXPECT_EQ(ui->Page->selectedPage(), "默认");
}

// Progress arrives as a fraction of the bar's maximum of 1. The steps run in sequence on one bar,
// so each check relies on the value the step before it left.
TEST_F(TopViewTest, ProgressEasesToEachValueInASecondAndAStartPutsItBack) {
  ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
  gui::UIProgressBar* bar = top()->Progress;
  raise(EventDefine::MISSION_PROGRESS, {0.5f});
  // Half a second into the ease, quad-out has covered 1 - 0.5 * 0.5 = 0.75 of the way, so the bar
  // should stand near 0.375, between the two bounds.
  frames(15);
  EXPECT_GT(bar->value(), 0.25) << "quad-out: more than half the way at half the time";
  EXPECT_LT(bar->value(), 0.5);
  // Together with the 15 frames before, this makes 31, one more than the full second, so the ease
  // has reached its end value.
  frames(16);
  EXPECT_FLOAT_EQ(static_cast<float>(bar->value()), 0.5f);
  raise(EventDefine::MISSION_PROGRESS, {0.8});   // a double is not the float the layout promises
  frames(31);
  EXPECT_FLOAT_EQ(static_cast<float>(bar->value()), 0.5f);
  // Only 5 of the 30 frames of this ease run before the start event arrives, so it is still moving
  // when the bar is reset.
  raise(EventDefine::MISSION_PROGRESS, {1.0f});
  frames(5);
  raise(EventDefine::MISSION_START, {false});
  // Waiting longer than a whole ease matters: one that survived the start would have carried the
  // bar away from 0 by now.
  frames(40);
  EXPECT_EQ(bar->value(), 0) << "the start also ends the running ease";

  raise(EventDefine::REFRESH_GAME_COUNT, {3});
  raise(EventDefine::REFRESH_GAME_COUNT, {3.0f});
  EXPECT_EQ(ShortSentenceCardCmd::inst().model()->Counter, 3);
  EXPECT_EQ(WordCardTopicCmd::inst().model()->Counter, 3);
  // The value differs from the 3 both models already hold, so a float that got through would show
  // in either counter.
  raise(EventDefine::REFRESH_GAME_COUNT, {4.0f});
  EXPECT_EQ(ShortSentenceCardCmd::inst().model()->Counter, 3) << "a float is not the int the layout promises";
  EXPECT_EQ(WordCardTopicCmd::inst().model()->Counter, 3);
}

// Each row raises one TRIGGER_GAME and describes what started as text, read from the windows and
// their models. Comparing whole lists also catches a second game started by mistake.
TEST_F(TopViewTest, EachGameOfEachCardOpensItsWindowAndStartsItsCommand) {
  enum class Record { Word, Phrase };
  struct Case {
    MapNodeType card;
    GameType game;
    Record record;
    const char* window;    // "" when none opens
    const char* started;   // the card window's page and the game's word or sentence its model took
  };
  // Direct read and review read share one page. A translation card given a word still opens the
  // sentence window but its model takes no sentence, hence "none". The last three rows pair a card
  // with a game that opens nothing, so nothing may start.
  const Case cases[] = {
      {MapNodeType::Word, GameType::WordFillBlankWithTeleprompter, Record::Word, "WordCardTopicUI",
       "WordCardTopic 填空(apple) with tips"},
      {MapNodeType::Word, GameType::WordFillBlank, Record::Word, "WordCardTopicUI", "WordCardTopic 填空(apple)"},
      {MapNodeType::Phrase, GameType::PhraseFollowRead, Record::Phrase, "ShortSentenceCardUI",
       "ShortSentenceCard 跟读(I like it.)"},
      {MapNodeType::Phrase, GameType::PhraseDirectRead, Record::Phrase, "ShortSentenceCardUI",
       "ShortSentenceCard 自己读(I like it.)"},
      {MapNodeType::Phrase, GameType::PhraseReviewRead, Record::Phrase, "ShortSentenceCardUI",
       "ShortSentenceCard 自己读(I like it.)"},
      {MapNodeType::Phrase, GameType::PhraseTranslateRead, Record::Phrase, "ShortSentenceCardUI",
       "ShortSentenceCard 翻译读(I like it.)"},
      {MapNodeType::Translation, GameType::TranslationPhrase, Record::Phrase, "ShortSentenceCardUI",
       "ShortSentenceCard 翻译读(I like it.)"},
      {MapNodeType::Translation, GameType::TranslationPhrase, Record::Word, "ShortSentenceCardUI",
       "ShortSentenceCard 翻译读(none)"},
      {MapNodeType::Ability, GameType::AbilityPhraseDirectRead, Record::Phrase, "ShortSentenceCardUI",
       "ShortSentenceCard 自己读(I like it.)"},
      {MapNodeType::Ability, GameType::AbilityPhraseTranslateRead, Record::Phrase, "ShortSentenceCardUI",
       "ShortSentenceCard 翻译读(I like it.)"},
      {MapNodeType::Word, GameType::PhraseFollowRead, Record::Phrase, "", ""},
      {MapNodeType::Ability, GameType::AbilityWordDirectRead, Record::Word, "", ""},
      {MapNodeType::Scene, GameType::CoursewareFollowRead, Record::Word, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(core::format("card {0} game {1}", c.card, c.game));
    restartRun();
    ASSERT_NE(openHudFor(c.card), nullptr);
    SoundMgr::Instance().PlayBackGround("Effects/pt4", 0.8f);
    // This window tells the outcomes apart: a sentence game must close it, while a row that opens
    // nothing must leave it open.
    modules().open<WordCardTopicUI>();   // another game window left open
    // Opening the HUD and the window may already have recorded calls; clearing here leaves only
    // those the trigger causes.
    StandInCalls::sequence().clear();
    // The payload must hold the exact ContentRef type, since std::any yields its value only to a
    // cast naming that same type.
    const std::any record = c.record == Record::Word ? std::any(ContentRef<WordData>(word))
                                                     : std::any(ContentRef<PhraseData>(phrase));
    raise(EventDefine::TRIGGER_GAME, {c.game, record});

    std::vector<std::string> started;
    for (const std::string& call : StandInCalls::sequence())
      if (call.find("Init") != std::string::npos || call.find("FillBlank") != std::string::npos)
        started.push_back(call);
    // The word card topic is built: the page, the word its model took and the spelling view's tips show which
    // Init ran (a new run's model holds no word until one does).
    if (auto* topicWindow = modules().getModule<WordCardTopicUI>();
        topicWindow && topicWindow->isOpen() && topicWindow->UI_WordCardTopic) {
      // The window left open by the setup gets this far in the rows that start nothing. Its model
      // holds no word then, so the lock is empty and no line is added.
      if (auto game = WordCardTopicCmd::inst().model()->CardDataBase.lock()) {
        auto* spelling = WordCardTopicCmd::inst().getSource<WordCardFillTopic>();
        started.push_back(core::format("WordCardTopic {0}({1}){2}", topicWindow->UI_WordCardTopic->c1->selectedPage(),
                                       game->en, spelling && spelling->IsTips ? " with tips" : ""));
      }
    }
    // The short-sentence card is built: its page and the sentence its model took show which Init ran.
    if (auto* sentenceWindow = modules().getModule<ShortSentenceCardUI>();
        sentenceWindow && sentenceWindow->isOpen() && sentenceWindow->UI_ShortSentenceCard) {
      // Unlike the word branch, an open window adds its line even when the model has no sentence,
      // which lets the translation row with a word be told from a window that never opened.
      auto sentence = ShortSentenceCardCmd::inst().model()->CardDataBase.lock();
      started.push_back(core::format("ShortSentenceCard {0}({1})",
                                     sentenceWindow->UI_ShortSentenceCard->c1->selectedPage(),
                                     sentence ? sentence->en : std::string("none")));
    }
    // An empty description becomes an empty list, not a list with one empty string, so it matches
    // when nothing started.
    const std::vector<std::string> expected =
        *c.started ? std::vector<std::string>{c.started} : std::vector<std::string>{};
    EXPECT_EQ(started, expected);
    const bool sentenceCard = std::string(c.window) == "ShortSentenceCardUI";
    EXPECT_EQ(modules().isOpen<ShortSentenceCardUI>(), sentenceCard);
    EXPECT_EQ(modules().isOpen<WordCardTopicUI>(), !sentenceCard) << "opening one closes the others";
    EXPECT_TRUE(log.contains(core::format("{0} ---> {1}", c.card, c.game)));
  }
}

// The five events are raised with a payload the HUD would normally act on, and every trace it
// could leave is then checked: recorded events, log lines, the unlocked node, the game's model,
// its window and the page.
TEST_F(TopViewTest, WhileTheSceneCardOrRolePlayWindowIsOpenTheCardsEventsPassTheHudBy) {
  // Both windows end the card themselves, with their own result screens.
  const std::function<void()> windows[] = {[this] { modules().open<SceneCardUI>(); },
                                           [this] { modules().open<RolePlayUI>(); }};
  for (const auto& open : windows) {
    restartRun();
    ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
    open();
    const std::string pageBefore = top()->Page->selectedPage();
    raise(EventDefine::OPEN_MISSION_COMPLETED_UI, {0});
    raise(EventDefine::OPEN_MISSION_FAILED_UI);
    raise(EventDefine::TRIGGER_GAME, {GameType::WordFillBlank, ContentRef<WordData>(word)});
    raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
    raise(EventDefine::END_GAME);
    // The frames give any delayed reaction time to appear before its absence is checked.
    frames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(log.contains("关卡成功")) << "the HUD's own end of the card never ran";
    EXPECT_FALSE(log.contains("关卡失败"));
    EXPECT_FALSE(IsPresent(StartMapLearnCmd::inst().model()->CurMapNode)) << "nothing unlocked";
    EXPECT_EQ(WordCardTopicCmd::inst().model()->CardDataBase.lock(), nullptr);
    EXPECT_FALSE(modules().isOpen<WordCardTopicUI>());
    EXPECT_EQ(top()->Page->selectedPage(), pageBefore);
  }
}

TEST_F(TopViewTest, AnAddedLifeFliesIntoTheNextHeartAndCountsWhenItLands) {
  struct Case {
    float lives;
    bool flies;
    float after;
  };
  const Case cases[] = {{3, true, 5}, {2.5f, false, 2.5f}, {10, false, 10}};   // slots x4, "x3.5", x11
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    restartRun();
    ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
    model().CurrentLife = c.lives;
    // Two lives are added by a single heart, so the landing must count the whole amount: 3 becomes
    // 5.
    TopCmd::inst().AddLife(2);
    EXPECT_EQ(TopLayer::items<ViewCom::UI_lifemc>().size(), c.flies ? 1u : 0u);
    EXPECT_EQ(model().CurrentLife, c.lives) << "counted only when the heart lands";
    // 150 frames are five seconds, enough for the flight to end, after which the heart must also
    // be gone from the top layer.
    frames(30 * 5);
    EXPECT_EQ(model().CurrentLife, c.after);
    EXPECT_TRUE(TopLayer::items<ViewCom::UI_lifemc>().empty());
  }
}

}  // namespace
