// The role-play window where it differs from the scene card's: the music
// that waits for the scene, the start pages, the microphone for every line,
// each evaluated line's recording handed to the dubbing game with the line
// it was made for, the coins from the microphone, the end of the dubbing,
// the scores that start over on a replay, the teardown, and the role list
// and round banner that only a caller of RefreshHead and SetTarget fills.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "RolePlayFixture.h"
#include "exercises/WinOrLoseMgr.h"
#include "framework/sound/SoundMgr.h"
#include "platform/engine/AudioSource.h"
#include "framework/ui/UIManager.h"
#include "platform/gui/UIList.h"
#include "platform/gui/UIPackage.h"
#include "server/api/AppConfig.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_jsbytx.h"
#include "world/dialogue/DialogueInsMgr.h"

namespace {

using namespace role_play_test;
using namespace std::chrono_literals;

// Helpers for reading the music, toasts and role rows. They look up the current objects on every
// call instead of keeping pointers, because the tests restart the card and destroy the view
// between checks.
class RolePlayWindowTest : public RolePlayFixture {
 public:
  using RolePlayFixture::frames;
  /// The background music playing now and its volume; "" when none plays.
  std::string music() {
    engine::AudioSource* source = SoundMgr::Instance().m_BackGroundSound;
    // A source can still hold a clip while it is not playing, so the state is checked too before
    // the clip's name is returned.
    return source && source->clip() && SoundMgr::Instance().soundState == SoundState::Play ? source->clip()->name()
                                                                                            : "";
  }
  float musicVolume() {
    engine::AudioSource* source = SoundMgr::Instance().m_BackGroundSound;
    // No volume is negative, so a missing source makes the comparison fail instead of passing for
    // silence.
    return source ? source->volume() : -1.0f;
  }
  bool toastShown(const char* text) {
    // The list is kept in a local so that begin and end belong to the same vector; the search then
    // compares the text, not the pointer.
    const std::vector<std::string> shown = toasts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  RolePlayView* view() { return cardView(); }
  gui::UIList* roles() { return ui()->Roles; }
  ViewCom::UI_jsbytx* row(int index) {
    // An item's index is not always its child's index in the list, so it is converted first. An
    // item without a row gives a negative index and thus null, as does a row of another class.
    const int child = roles()->itemIndexToChildIndex(index);
    return child < 0 ? nullptr : dynamic_cast<ViewCom::UI_jsbytx*>(roles()->getChildAt(child));
  }
};

TEST_F(RolePlayWindowTest, TheCardsMusicWaitsForTheSceneAndDependsOnTheCard) {
  struct Case {
    MapNodeType kind;
    const char* music;
    float volume;
  };
  const Case cases[] = {{MapNodeType::Challenge, "挑战", 0.4f}, {MapNodeType::RolePlay, "情景课堂", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    // The restart takes the card's kind, so each pass begins silent and the second cannot inherit
    // the first one's music.
    restartCard(c.kind);
    openCard();
    EXPECT_EQ(music(), "") << "nothing while the scene loads";
    raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
    EXPECT_EQ(music(), c.music);
    EXPECT_FLOAT_EQ(musicVolume(), c.volume);
  }
}

// The pages advance 0, 1, 2, 3: the loaded scene brings page 1, and the rest follows without
// further input. The mission starts only when page 3 is reached, not during the countdown on page
// 2.
TEST_F(RolePlayWindowTest, TheStartGoesThroughItsThreePagesAndStartsTheMissionOnce) {
  openCard();
  EXPECT_EQ(ui()->Page->selectedIndex(), 0);
  raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  EXPECT_EQ(ui()->Page->selectedIndex(), 1);
  EXPECT_TRUE(ui()->t0->playing());
  ASSERT_TRUE(eng().runUntil([&] { return ui()->Page->selectedIndex() == 2; }, 30 * 2));
  EXPECT_TRUE(ui()->CountDown->DaoJiShiDongHua->playing());
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 30 * 5));
  EXPECT_EQ(ui()->Page->selectedIndex(), 3);
  // Three more seconds run after the start, so a second missionStart would appear in the list
  // compared below.
  frames(30 * 3);
  EXPECT_EQ(events, std::vector<std::string>{"missionStart True"});
}

// The follow-read game is among the cases on purpose: here it offers the microphone as soon as the
// line is announced, with no frame run and no wait for a speaker.
TEST_F(RolePlayWindowTest, EveryLineOffersTheMicrophoneWhateverItsGame) {
  for (GameType game : {GameType::CoursewareRolePlay, GameType::CoursewareRecite, GameType::CoursewareFollowRead}) {
    SCOPED_TRACE(static_cast<int>(game));
    restartCard();
    openCard();
    EXPECT_EQ(ui()->LuYin->selectedIndex(), 0);
    announce(game, line.get());
    EXPECT_EQ(ui()->LuYin->selectedIndex(), 1);
    EXPECT_EQ(view()->CurrentState, game);
    EXPECT_EQ(view()->CurrentTalkVo.get(), line.get());
  }
}

TEST_F(RolePlayWindowTest, EveryEvaluatedLineHandsItsRecordingToItsLineAndIsReportedTwoSecondsLater) {
  struct Case {
    const char* name;
    const char* score;      // the service's total
    bool coins;
    const char* reported;   // what the scoring makes of it
  };
  // 82 earns coins and is reported as it is; 45 earns none and is reported as 0. The recording
  // goes to the dubbing in both cases, so a wrong answer still leaves its line dubbed.
  const Case cases[] = {{"right", "82", true, "speakedFromUI 82"}, {"wrong", "45", false, "speakedFromUI 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartCard();
    server->reply("POST", kIsePath, 200, sentenceReply("I like the park", c.score));
    openCard();
    announce(GameType::CoursewareRolePlay, line.get());
    // The count is taken after the announcement and before the answer, so only coins earned by
    // this answer can raise it.
    const int coins = model().CoinNum;
    say(0.1);
    // The stored evaluation marks the moment the answer has been handled; the clip and the report
    // come later and are waited for separately.
    ASSERT_TRUE(eng().runUntil([&] { return model().iseDatas.size() == 1; }, 100000, 20s));
    EXPECT_EQ(ui()->VoiceWareCtrl->selectedIndex(), 0) << "the wave is hidden";
    EXPECT_EQ(ui()->LuYin->selectedIndex(), 0);
    // The lesson moves on before the clip has loaded: the clip still names its own line.
    announce(GameType::CoursewareRolePlay, other.get());
    ASSERT_TRUE(eng().runUntil([&] { return !dubbed.empty(); }, 100000, 20s));
    ASSERT_EQ(dubbed.size(), 1u);
    EXPECT_NE(dubbed[0].clip, nullptr);
    // The comparison is by identity: the clip must arrive with the very line that was announced
    // when it was spoken, although another line is current by now.
    EXPECT_EQ(dubbed[0].line, line.get());
    EXPECT_EQ(model().CoinNum > coins, c.coins);
    ASSERT_TRUE(eng().runUntil([&] { return !events.empty(); }, 30 * 3));
    EXPECT_EQ(events, std::vector<std::string>{c.reported});
    // Two more seconds would reveal a repeated report or a clip handed over twice.
    frames(30 * 2);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(dubbed.size(), 1u);
  }
}

// A cancelled evaluation must leave the turn open: the microphone stays on page 1, and the line is
// neither dubbed nor reported.
TEST_F(RolePlayWindowTest, ACancelledEvaluationGivesTheToastAndNeitherRecordingNorReport) {
  openCard();
  announce(GameType::CoursewareRolePlay, line.get());
  press();
  frames(6);   // 0.2 s: too short, the hub cancels with -1
  release();
  ASSERT_TRUE(eng().runUntil([&] { return toastShown("语音处理失败"); }, 30 * 3));
  EXPECT_EQ(ui()->LuYin->selectedIndex(), 1) << "the child may press again";
  // Three seconds are longer than the two-second delay of a normal report, so a report that was
  // merely late would be caught.
  frames(30 * 3);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(dubbed.empty());
}

TEST_F(RolePlayWindowTest, CoinsFlyFromTheMicrophone) {
  openCard();
  announce(GameType::CoursewareRolePlay, line.get());
  IseResponse right;
  right.Result = true;
  right.Score = 95;
  // The answer is handed to the view directly, without recording or server, and no frame runs
  // before the coins are inspected, so they are still at their starting point.
  view()->OnAnswer(right);
  const std::string coinItem = gui::UIPackage::getItemURL("ViewCom", "CoinGroup");
  std::vector<gui::UIObject*> coins;
  // The layer can hold other objects and disposed ones, so the coins are picked by the item they
  // were made from.
  for (gui::UIObject* child : UIManager::Instance().top->children())
    if (!child->isDisposed() && child->resourceURL() == coinItem) coins.push_back(child);
  ASSERT_EQ(coins.size(), 3u);
  gui::UIObject* mic = ui()->MicroPhoneBtn;
  // The button's middle is converted through global coordinates into the root's, the space the
  // coins' positions are compared in; its own x and y would be relative to its parent.
  const glm::vec2 middle = gui::UIRoot::inst().globalToLocal(mic->localToGlobal({mic->width() / 2, mic->height() / 2}));
  for (gui::UIObject* coin : coins) EXPECT_EQ(glm::vec2(coin->x(), coin->y()), middle);
}

TEST_F(RolePlayWindowTest, TheEndOfTheDubbingClearsTheBubblesCardAndPlaysT1) {
  openCard();
  // The bubbles are given the card first, so the null checked below has to come from the end of
  // the dubbing.
  DialogueInsMgr::Instance().SetType(card.get());
  raise(EventDefine::ALL_DUBBING_COMPLETE);
  EXPECT_EQ(DialogueInsMgr::Instance().MapNode, nullptr);
  EXPECT_TRUE(ui()->t1->playing());
}

TEST_F(RolePlayWindowTest, PlayingAgainStartsThePerRoleScoresOver) {
  server->reply("GET", "/api/v1/course_progress", 200, reply(200, "[]"));
  openCard();
  RolePlayCmd::inst().RefreshHead({"ann", "bob"}, {});
  // The second role gets a score and a wrong reading, so the zeros below prove a reset and not an
  // untouched entry.
  view()->ScoreCount[1].AddScore(70);
  view()->ScoreCount[1].Wrong = 1;
  raise(EventDefine::OPEN_MISSION_FAILED_UI);
  ASSERT_TRUE(eng().runUntil([] { return result_screens::shownLose() != nullptr; }, 30 * 5));
  ASSERT_TRUE(result_screens::pressLose(eng(), WinOrLoseChoice::Again));
  frames(2);
  // A replay announces missionStart with False, where the first start sends True; the window stays
  // open throughout.
  EXPECT_EQ(events, std::vector<std::string>{"missionStart False"});
  EXPECT_TRUE(modules().isOpen<RolePlayUI>());
  // The size is asserted before entry 1 is read. It also shows that the replay keeps the two roles
  // and clears only their counts.
  ASSERT_EQ(view()->ScoreCount.size(), 2u);
  EXPECT_EQ(view()->ScoreCount[1].RepeatNum, 0);
  EXPECT_EQ(view()->ScoreCount[1].Wrong, 0);
}

TEST_F(RolePlayWindowTest, DestroyingTheViewStopsAChallengesMusicResumesItAndRemovesTheFiveListeners) {
  const char* heard[] = {EventDefine::LOAD_CARD_SCENE_COMPLETED, EventDefine::TRIGGER_GAME,
                         EventDefine::OPEN_MISSION_COMPLETED_UI, EventDefine::OPEN_MISSION_FAILED_UI,
                         EventDefine::ALL_DUBBING_COMPLETE};
  for (MapNodeType kind : {MapNodeType::Challenge, MapNodeType::RolePlay}) {
    SCOPED_TRACE(static_cast<int>(kind));
    restartCard(kind);
    modules().open<TopUI>();   // the HUD hears four of them too
    // The HUD listens to some of the same events, so the counts are compared with those taken
    // before the card opened: one more while it is open, the same again after it is destroyed.
    std::vector<std::size_t> before;
    for (const char* name : heard) before.push_back(listeners(name));
    openCard();
    for (std::size_t i = 0; i < std::size(heard); ++i) EXPECT_EQ(listeners(heard[i]), before[i] + 1) << heard[i];
    raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
    frames(30);   // a second into the music
    const std::string playing = music();
    // A bubble is put up just before closing, so the later check that none is shown tests the
    // teardown.
    DialogueInsMgr::Instance().Show({0.0f, 1.0f, 0.0f}, "我喜欢公园。", "I like the park.");

    modules().close<RolePlayUI>(true);
    for (std::size_t i = 0; i < std::size(heard); ++i) EXPECT_EQ(listeners(heard[i]), before[i]) << heard[i];
    EXPECT_FALSE(DialogueInsMgr::Instance().IsShow);
    EXPECT_EQ(SoundMgr::Instance().soundState, SoundState::Play) << "resumed";
    // The position is read before another frame runs. With about a second already played, music
    // that went on is past 0.5 s, while music that was stopped and restarted is near 0.
    const double position = SoundMgr::Instance().m_BackGroundSound->time();
    if (kind == MapNodeType::Challenge) {
      EXPECT_LT(position, 0.1) << "stopped first: the challenge's music starts over";
    } else {
      EXPECT_GT(position, 0.5) << "the role-play card's music goes on";
    }
    frames(2);
    EXPECT_EQ(music(), playing);
  }
}

TEST_F(RolePlayWindowTest, TheRoleListStaysEmptyWithoutRolesAndTheBannerHidden) {
  openCard();
  raise(EventDefine::LOAD_CARD_SCENE_COMPLETED);
  // Six seconds let the start pages run, so the empty list and hidden banner are not just the
  // state before anything has happened.
  frames(30 * 6);
  EXPECT_EQ(roles()->numItems(), 0);
  EXPECT_EQ(roles()->numChildren(), 0);
  EXPECT_FALSE(ui()->Round->visible());
  EXPECT_TRUE(view()->ScoreCount.empty());
}

// The scores are changed directly in ScoreCount, which does not by itself say anything about the
// rows; the rows are read one frame after SetTarget.
TEST_F(RolePlayWindowTest, ACallerFillsTheRoleListAndChoosesTheRoleWithItsBanner) {
  openCard();
  RolePlayCmd::inst().RefreshHead({"ann", "bob", "cat"}, {});
  ASSERT_EQ(roles()->numItems(), 3);
  ASSERT_EQ(view()->ScoreCount.size(), 3u);
  StatisticsScoreData& bob = view()->ScoreCount[1];
  bob.AddScore(80);
  // The average is (80 + 75) / 2 = 77.5, shown without its fraction.
  bob.AddScore(75);   // 77.5: shown as 77
  bob.Wrong = 2;
  StatisticsScoreData& cat = view()->ScoreCount[2];
  cat.Wrong = 9;      // beyond the marks: the icon keeps its page
  // The mark is set to page 1 by hand, because a fresh icon on page 0 could not tell "left alone"
  // from "reset to 0"; the last expected row therefore has 1 mark.
  row(2)->StateIcon->c1->setSelectedIndex(1);

  RolePlayCmd::inst().SetTarget(1);
  EXPECT_TRUE(ui()->Round->visible());
  // The role index counts from 0, and role 1 is shown on the banner's page 2.
  EXPECT_EQ(ui()->Round->Round->selectedIndex(), 2);
  frames(1);
  struct Expected {
    const char* picture;
    const char* score;
    // scoreShown is 0 for a role without any score, even though its text reads "0".
    int scoreShown, chosen, marks;
  };
  const Expected rows[] = {{"icon/role/ann.png", "0", 0, 0, 0},
                           {"icon/role/bob.png", "77", 1, 1, 2},
                           {"icon/role/cat.png", "0", 0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ViewCom::UI_jsbytx* shown = row(i);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Icon->Loader->url(), AppConfig::ASSET_ROOT_PATH() + rows[i].picture);
    EXPECT_EQ(shown->ScoreTxt->text(), rows[i].score);
    EXPECT_EQ(shown->ScoreCtrl->selectedIndex(), rows[i].scoreShown);
    EXPECT_EQ(shown->c1->selectedIndex(), rows[i].chosen);
    EXPECT_EQ(shown->StateIcon->c1->selectedIndex(), rows[i].marks);
  }
  // One frame has already run, so the banner is checked after 56 frames (1.87 s), when it must
  // still show, and after 66 (2.2 s), when it must be gone.
  frames(30 * 2 - 5);
  EXPECT_TRUE(ui()->Round->visible());
  frames(10);
  EXPECT_FALSE(ui()->Round->visible()) << "2 s later";
}

}  // namespace
