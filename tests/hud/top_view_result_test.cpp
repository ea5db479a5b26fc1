// The HUD pausing the card behind its exit popup, and the end of a card:
// the win and lose flows on every kind of card, the ability result, the
// child's choice on the result screen (the revive choice with and without
// the unlock's call-back, and through a store card that calls back twice),
// and leaving the HUD while the coin-to-diamond effect still runs.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "TopViewFixture.h"
#include "exercises/SceneCardUI.h"
#include "exercises/WordCardTopicUI.h"
#include "hud/top/ExitPopup.h"
#include "missions/GameTypeScores.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Dispatcher.h"
#include "platform/engine/Input.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_CePingDanChuang.h"
#include "ui/ViewCom/UI_ExitPopup.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

using namespace top_view_test;

constexpr const char* kScorePath = "/api/v1/course_score";
constexpr const char* kProgressPath = "/api/v1/course_progress";
// Three lives are uploaded as three stars. The card number is the node's index on the map, 4,
// whereas stored answers use its id, as in "10_7".
constexpr const char* kUpload3 = R"({"grade":10,"card":4,"star":3})";

class TopViewResultTest : public TopViewFixture {
 public:
  std::vector<ViewCom::UI_ExitPopup*> popups() { return TopLayer::items<ViewCom::UI_ExitPopup>(); }
  // Null stands for no popup on the layer, so a test can check for its absence and reach its
  // buttons with the same call.
  ViewCom::UI_CePingDanChuang* abilityPopup() {
    auto shown = TopLayer::items<ViewCom::UI_CePingDanChuang>();
    return shown.empty() ? nullptr : shown.front();
  }
  // Borrowed from the mascot manager and null while nothing flies. It is fetched anew for each
  // check, because leaving the HUD ends the flight.
  gui::UITween* mascotFlight() { return InervalAnimation2DMgr::Instance().m_tween.get(); }
  // Press and release each get a frame of their own, so the key is seen going down and is up again
  // before the next press.
  void pressBackKey() {
    eng().input().press(engine::Key::Escape);
    frames(1);
    eng().input().release(engine::Key::Escape);
    frames(1);
  }
  /// Two answers recorded and three lives left, as a played card leaves them.
  void playCard() {
    // The two scores end up in kTwoAnswers as 90 and 40, the half being cut off.
    TopCmd::inst().AddIseData(true, 90, "apple", std::string("Ise/1.wav"), "");
    TopCmd::inst().AddIseData(false, 40.5f, "apple", std::string("Ise/2.wav"), "");
    TopCmd::inst().SetDecreaseLife(3, 10);
  }
  static constexpr const char* kTwoAnswers =
      R"([{"Result":true,"Score":90,"RefTxt":"apple","Url":"Ise/1.wav","SourceUrl":""},)"
      R"({"Result":false,"Score":40,"RefTxt":"apple","Url":"Ise/2.wav","SourceUrl":""}])";
  StartMapLearnCmd& map() { return StartMapLearnCmd::inst(); }
  /// The HUD's card as the fourth of six on the map, cards 1 to 4 reached (best 0), the fifth of kind `next`.
  void layOutMap(MapNodeType next, bool nextReached) {
    // The old nodes are freed here, so the model's card list has to be emptied and refilled along
    // with them.
    mapCards.clear();
    auto* m = map().model();
    m->Cards.clear();
    m->courseProgressVos.clear();
    for (int index = 1; index <= 6; ++index) {
      // The fourth place takes the fixture's own card, so the map finds the card being played and
      // treats the fifth as the one to unlock.
      std::shared_ptr<MapNode> node = index == 4 ? card : std::make_shared<MapNode>();
      node->index = index;
      if (index == 5) node->type = next;
      mapCards.push_back(node);
      m->Cards.push_back(node);
      // A card without a progress record counts as not reached. Records go to cards 1 to 4 and,
      // with nextReached, to card 5; card 6 never gets one.
      if (index > 4 && !(index == 5 && nextReached)) continue;
      CourseProgressVo reached;
      reached.card = index;
      m->courseProgressVos.push_back(reached);
    }
  }
  /// The card's best as the course map last received it.
  void recordBest(int index, int best) {
    CourseProgressVo record;
    record.card = index;
    record.total_star = best;
    // Replaces the whole list, so the given card is the only one with a record.
    map().model()->courseProgressVos = {record};
  }
  /// The server keeps an upload of card 4 as its best.
  void answerUploads() {
    server->reply("POST", kScorePath, 200, reply(200, R"({"id":1,"grade":10,"card":4,"total_star":3,"app_user_id":7})"));
  }
  /// The bodies posted to path, once every request sent so far has been answered (the reopened map's
  /// progress request is a GET of the unlock's path).
  std::vector<std::string> sentTo(const char* path) {
    // Waiting until no work is outstanding makes an empty result mean that nothing was sent, not
    // that it is still on its way. This runs frames, so anything to be checked before the next
    // frame must be checked before calling it. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(eng().runUntil([] { return core::Dispatcher::main().outstandingWork() == 0; }, 100000,
                               std::chrono::seconds(20)));
    std::vector<std::string> out;
    for (const auto& r : server->requests())
      if (r.path == path && r.method == "POST") out.push_back(r.body);
    return out;
  }
  std::vector<std::shared_ptr<MapNode>> mapCards;   // keeps the map's cards alive
};

TEST_F(TopViewResultTest, BackPausesOnceBehindOnePopupAndEachChoiceCarriesTheCardOn) {
  struct Case {
    const char* button;
    std::vector<std::string> events;
    bool hudStays;
    bool gameWindowStays;
  };
  // Restarting also plays first, so the pause is lifted before missionStart, and it closes the
  // game window. Leaving sends no missionPlay, yet time has to run again afterwards.
  const Case cases[] = {
      {"ContinueBtn", {"missionPause", "missionPlay"}, true, true},
      {"AgainBtn", {"missionPause", "missionPlay", "missionStart False"}, true, false},
      {"ExitBtn", {"missionPause", "missionExit"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    restartRun();
    ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
    modules().open<WordCardTopicUI>();
    // Starts a mascot flight so that there is a tween whose pausing and resuming can be observed.
    InervalAnimation2DMgr::Instance().StartCrow("Dialogs/还需继续努力哦", "", nullptr);
    frames(2);
    ASSERT_NE(mascotFlight(), nullptr);

    // Four ways to ask in a row: two clicks, the command and the Escape key. Together they may
    // give one popup and one missionPause.
    top()->Back->dispatchClick();
    top()->Back->dispatchClick();
    TopCmd::inst().BackMap();
    pressBackKey();
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"missionPause"}));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(ConstInfo::IsPause);
    EXPECT_TRUE(mascotFlight()->paused());

    auto* button = dynamic_cast<gui::UIButton*>(popups()[0]->getChild(c.button));
    ASSERT_NE(button, nullptr);
    button->dispatchClick();   // the exit choice destroys the HUD inside this click
    frames(1);
    EXPECT_EQ(events, c.events);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(ConstInfo::IsPause);
    EXPECT_EQ(modules().isOpen<TopUI>(), c.hudStays);
    EXPECT_EQ(modules().isOpen<StartMapLearnUI>(), !c.hudStays);
    EXPECT_EQ(modules().isOpen<WordCardTopicUI>(), c.gameWindowStays);
    if (c.hudStays) {
      EXPECT_FALSE(mascotFlight()->paused());
      // Only where the HUD survived: a second pause must work, so the first one may not leave its
      // guard set.
      top()->Back->dispatchClick();
      EXPECT_EQ(popups().size(), 1u) << "the popup can come again";
    } else {
      EXPECT_EQ(mascotFlight(), nullptr) << "the HUD's end stops the mascot";
    }
  }
}

TEST_F(TopViewResultTest, WinAndLoseShowTheirScreenAndOnlyAWinStoresUnlocksAndUploads) {
  struct Case {
    const char* name;
    MapNodeType card;
    bool won;
    ObjectArray payload;
    const char* screen;                            // the result screen on the stage: "win", "lose" or none
    std::vector<std::string> levels;               // the ability popup's word, phrase and translation levels
    std::vector<std::string> map;                  // the scores the course map uploaded
    const char* scoresLogged = "";                 // the ability scores' line: phrase, word, translation
  };
  // The fractions become percentages and then levels: word 0.9 is 90 and Perfect, phrase 0.7 is 70
  // and Great, translation 0.5 is 50 and NotBad. The log lists phrase first, hence "70 90 50".
  const GameTypeScores scores{{GameType::AbilityWordDirectRead, 0.9f},
                              {GameType::AbilityPhraseDirectRead, 0.7f},
                              {GameType::AbilityPhraseTranslateRead, 0.5f}};
  const GameTypeScores withoutTranslation{{GameType::AbilityWordDirectRead, 0.9f},
                                          {GameType::AbilityPhraseDirectRead, 0.7f}};
  const std::vector<std::string> wonMap = {kUpload3};   // three lives over the best of 2
  const Case cases[] = {
      {"a won word card", MapNodeType::Word, true, {2}, "win", {}, wonMap},
      {"a lost phrase card", MapNodeType::Phrase, false, {}, "lose", {}, {}},
      {"a won ability card", MapNodeType::Ability, true, {scores}, "", {"Perfect", "Great", "NotBad"}, wonMap,
       "70 90 50"},
      {"a missing game type counts 0", MapNodeType::Ability, true, {withoutTranslation}, "",
       {"Perfect", "Great", "NotBad"}, wonMap, "70 90 0"},
      {"a won ability card without scores", MapNodeType::Ability, true, {2}, "", {"NotBad", "NotBad", "NotBad"},
       wonMap},
      {"a lost ability card", MapNodeType::Ability, false, {}, "", {"NotBad", "NotBad", "NotBad"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartRun();
    ASSERT_NE(openHudFor(c.card), nullptr);
    // A best of 2 lies below the three lives of playCard, so a win improves on it and is uploaded.
    recordBest(4, 2);
    answerUploads();
    // A text in place beforehand shows a lost card leaving the stored answers untouched, which an
    // empty key could not.
    engine::Settings::setString("10_7", "earlier");
    playCard();
    modules().open<WordCardTopicUI>();
    raise(c.won ? EventDefine::OPEN_MISSION_COMPLETED_UI : EventDefine::OPEN_MISSION_FAILED_UI, c.payload);
    frames(2);

    EXPECT_TRUE(log.contains(c.won ? "关卡成功" : "关卡失败"));
    // Ability cards use a popup of their own, so for them neither the win nor the lose screen may
    // be on the stage.
    EXPECT_EQ(result_screens::shownWin() != nullptr, std::string(c.screen) == "win");
    EXPECT_EQ(result_screens::shownLose() != nullptr, std::string(c.screen) == "lose");
    if (ViewCom::UI_win* win = result_screens::shownWin()) {
      EXPECT_EQ(win->Xing->selectedIndex(), 1) << "three lives: one star";
      EXPECT_EQ(win->DiamondNum->text(), "+0") << "none over the best of 2";
    }
    if (c.levels.empty()) {
      EXPECT_EQ(abilityPopup(), nullptr);
    } else {
      ASSERT_NE(abilityPopup(), nullptr);
      EXPECT_EQ((std::vector<std::string>{abilityPopup()->WordLv->c1->selectedPage(),
                                          abilityPopup()->PhraseLv->c1->selectedPage(),
                                          abilityPopup()->TransLv->c1->selectedPage()}),
                c.levels);
    }
    // An empty text marks the rows in which no line of scores is expected.
    if (*c.scoresLogged) {
      EXPECT_TRUE(log.contains(c.scoresLogged));
    }
    EXPECT_EQ(sentTo(kScorePath), c.map);
    // After a win the map's current node is the played card; after a loss it must not be.
    EXPECT_EQ(map().model()->CurMapNode.lock() == card, c.won) << "a win unlocks after the card";
    EXPECT_EQ(engine::Settings::getString("10_7"), c.won ? kTwoAnswers : "earlier");
    // A win stores the answers and clears the list. A loss keeps them in memory, since nothing has
    // been saved yet.
    EXPECT_EQ(model().iseDatas.empty(), c.won);
    EXPECT_EQ(modules().isOpen<WordCardTopicUI>(), !c.won) << "a win closes the game windows";
    EXPECT_TRUE(modules().isOpen<TopUI>()) << "the HUD waits for the choice";
  }
}

TEST_F(TopViewResultTest, TheChildsChoiceRestartsOrLeavesForTheMapOrTheNextCard) {
  struct Case {
    const char* name;
    bool ability;
    int choice;
    std::vector<std::string> events;
    bool hudStays;
    bool nextCard;
  };
  const Case cases[] = {
      {"again", false, 0, {"missionStart False"}, true, false},
      {"home", false, 1, {"missionExit"}, false, false},
      {"next card", false, 2, {"missionExit"}, false, true},
      {"the ability popup's button", true, 2, {"missionExit"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartRun();
    ASSERT_NE(openHudFor(c.ability ? MapNodeType::Ability : MapNodeType::Word), nullptr);
    // Set to something other than zero so that the reset by every choice is visible.
    model().CoinNum = 4;
    model().DiamondNum = 2;
    // The HUD may be freed in the frame of the choice: its page is noted when it changes.
    ViewCom::UI_Topui* ui = top();
    int tvPage = ui->Tv->selectedIndex();
    gui::Controller* tv = ui->Tv;
    // The listener copies the page into a local of this pass, so the check below never has to read
    // the HUD's controller after it may have been freed.
    tv->onChanged().add(gui::EventHandler([&tvPage, tv](gui::EventContext&) { tvPage = tv->selectedIndex(); }));
    raise(EventDefine::OPEN_MISSION_COMPLETED_UI, {0});
    if (c.ability) {
      ASSERT_NE(abilityPopup(), nullptr);
      // This popup offers a single button, which must act like the win screen's choice of the next
      // card.
      abilityPopup()->Freebtn->dispatchClick();
    } else {
      ASSERT_TRUE(result_screens::pressWin(eng(), static_cast<WinOrLoseChoice>(c.choice)));
    }
    EXPECT_EQ(tvPage, 2);
    frames(2);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(model().CoinNum, 0);
    EXPECT_EQ(model().DiamondNum, 0);
    EXPECT_EQ(modules().isOpen<TopUI>(), c.hudStays);
    EXPECT_EQ(modules().isOpen<StartMapLearnUI>(), !c.hudStays);
    // This flag separates the two ways to the map: going home leaves it off, the next card turns
    // it on.
    EXPECT_EQ(map().model()->IsPlayAni, c.nextCard);
    if (c.ability) {
      EXPECT_EQ(abilityPopup(), nullptr);
    }
  }
}

TEST_F(TopViewResultTest, ReviveUnlocksUploadsAndGoesOnOnceTheUnlockCallsBackOrAtOnceWithoutOne) {
  struct Case {
    const char* name;
    MapNodeType next;
    bool nextReached;
    int unlockCode;                  // the code of every unlock's reply
    std::size_t unlockRequests;
    bool leavesAtOnce;
    bool leaves;
  };
  // The refusal keeps the HUD open and the open card needs no request, so it leaves within the
  // press. The store row sends two unlocks; the first call-back already closes the HUD, and the
  // second must do no harm.
  const Case cases[] = {
      {"the next card unlocks", MapNodeType::Word, false, 200, 1, false, true},
      {"the next card is open already", MapNodeType::Word, true, 200, 0, true, true},
      {"the server refuses", MapNodeType::Word, false, 500, 1, false, false},
      {"through a store card: two call-backs, the second finds the HUD gone", MapNodeType::Store, false, 200, 2, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restartRun();
    ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
    layOutMap(c.next, c.nextReached);
    // The HTTP status is 200 even for the refusal, which is told only by the code in the body.
    server->reply("POST", kProgressPath, 200, reply(c.unlockCode, "{}"));
    answerUploads();
    TopCmd::inst().SetDecreaseLife(2, 10);
    raise(EventDefine::OPEN_MISSION_FAILED_UI);
    ASSERT_TRUE(result_screens::pressLose(eng(), WinOrLoseChoice::Revive));
    EXPECT_EQ(map().m_score, 2) << "uploaded at once";
    // Checked before sentTo, because that call runs frames and would let the unlock's reply close
    // the HUD.
    EXPECT_EQ(modules().isOpen<TopUI>(), !c.leavesAtOnce);
    EXPECT_EQ(sentTo(kProgressPath).size(), c.unlockRequests);
    frames(3);
    EXPECT_EQ(modules().isOpen<TopUI>(), !c.leaves);
    // The two lives are uploaded in every row, even when the unlock is refused, so the score does
    // not depend on the unlock.
    EXPECT_EQ(sentTo(kScorePath), (std::vector<std::string>{R"({"grade":10,"card":4,"star":2})"}));
    EXPECT_EQ(map().model()->CurMapNode.lock(), card);
    EXPECT_EQ(map().model()->IsPlayAni, c.leaves) << "the map starts the next card";
    EXPECT_EQ(events, c.leaves ? std::vector<std::string>{"missionExit"} : std::vector<std::string>{});
    if (!c.leaves) {
      top()->Back->dispatchClick();
      EXPECT_EQ(popups().size(), 1u) << "after a refused unlock the child can still leave";
    }
  }
}

TEST_F(TopViewResultTest, LeavingWhileTheCoinsTurnIntoDiamondsStoresWhatTheFlowTookAndShowsNothing) {
  server->reply("PUT", kDiamondPath, 200, reply(200, R"({"gold":0,"diamond":5})"));
  answerUploads();
  ASSERT_NE(openHudFor(MapNodeType::Word), nullptr);
  // Enough for two batches of 500, so the win starts with the coin effect and the result has to
  // wait for it.
  UserInfo::myUserData()->gold = 1000;
  playCard();
  raise(EventDefine::OPEN_MISSION_COMPLETED_UI, {0});
  frames(10);
  EXPECT_FALSE(log.contains("关卡成功")) << "the effect runs";

  // The child leaves in the middle of the effect, which destroys the HUD while the win flow is
  // still under way.
  top()->Back->dispatchClick();
  auto* exit = dynamic_cast<gui::UIButton*>(popups()[0]->ExitBtn);
  exit->dispatchClick();
  // A tap on the map sets the next card before the HUD would open again.
  auto next = std::make_shared<MapNode>();
  next->id = 8;
  next->index = 5;
  // From here the command's current card and answers belong to card 8, so the flow can only finish
  // correctly with what it took when the card was won.
  TopCmd::inst().SetWord(word, next);
  TopCmd::inst().AddIseData(true, 77, "pear", std::any(), "");

  // The flow must reach its end without the HUD; only then do the checks on storing and uploading
  // mean anything.
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("关卡成功"); }, 30 * 10));
  frames(2);
  EXPECT_EQ(result_screens::shownWin(), nullptr) << "no win screen, so no star diamonds";
  EXPECT_EQ(engine::Settings::getString("10_7"), kTwoAnswers);
  EXPECT_EQ(engine::Settings::getString("10_8"), "") << "the next card's answers are its own";
  // The one answer left is "pear": finishing the old card may not clear the list of the new one.
  EXPECT_EQ(model().iseDatas.size(), 1u);
  EXPECT_EQ(map().model()->CurMapNode.lock(), card) << "the card played, not the one tapped since";
  EXPECT_EQ(sentTo(kScorePath), (std::vector<std::string>{kUpload3}));
  EXPECT_TRUE(modules().isOpen<StartMapLearnUI>());
  // Leaving through the popup has to undo its pause, even though the effect was running when it
  // opened.
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
