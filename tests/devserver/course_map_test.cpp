// The course map against the development backend in this process, the way
// a child walks it: from the home hub, whose start button loads the
// sample course's map and turns the screen to landscape, to the map, where
// a fresh child finds card 1 unlocked on the backend; a tap on card 1's
// level button starts its word mission two seconds later; the mission
// reports the card won, and the HUD's win flow stores the score and
// unlocks card 2 on the backend while the win screen shows; the child
// taps the next-card button, and the map comes back, plays the unlock
// animation with the stage taking no touches, and starts card 2 by itself.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DevServerFixture.h"
#include "MapWalkFixture.h"
#include "SpokenCardFixture.h"
#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"
#include "framework/events/EventArgs.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "missions/core/CardMission.h"
#include "missions/core/CourseMgr.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIRoot.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/version/UpdateResMgr.h"
#include "support/BusRecorder.h"
#include "support/ResultScreens.h"
#include "ui/ViewCom/UI_Map.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "world/GameScenes.h"
#include "world/map/MapUI.h"

namespace {

using namespace devtest;

constexpr int kGrade = 10;           // the grade a fresh run selects, the sample course's
constexpr double kCardStart = 2.0;   // seconds from a card's start to its mission being handed on

class CourseMapOnBackend : public MapWalkOnBackend {
 protected:
  CourseMapOnBackend() : MapWalkOnBackend(37) {}

  StartMapLearnModel* model() { return StartMapLearnCmd::inst().model(); }

  /// A card's id, -1 for none: what failures print.
  static int idOf(const ContentRef<MapNode>& card) {
    std::shared_ptr<MapNode> node = card.lock();
    return node ? node->id : -1;
  }
  /// The ids of the cards named by each "selectedCardFromUI" so far.
  std::vector<int> selectedCards() const {
    std::vector<int> cards;
    for (const Raised& r : of(EventDefine::SELECTED_CARD))
      cards.push_back(idOf(EventArg<ContentRef<MapNode>>(r.args, 0).value_or(ContentRef<MapNode>{})));
    return cards;
  }
};

TEST_F(CourseMapOnBackend, TheHubOpensTheMapAWonCardUnlocksTheNextOnTheBackendAndNextStartsItByItself) {
  signIn();
  // A child who has filled in the profile form (without a name the hub sends the child there).
  ASSERT_EQ(send<Vesk::API::UpdateUserNicknameRequest>(std::optional<std::string>("小明")).reply.code, 200);
  bool named = false;
  TokenMgr::Instance().GetUserInfo([&] { named = true; });
  ASSERT_TRUE(eng().runUntil([&] { return named; }));
  ASSERT_TRUE(TokenMgr::Instance().IsLogin());
  // This child has seen the first-run tour, whose overlay would take the taps.
  engine::Settings::setString("Card_GuideAni" + UserInfo::myUserData()->phone, "guided");
  gui::UIRoot& root = gui::UIRoot::inst();

  // --- The home hub, once its resource check is over (its popup would lie over the buttons).
  MapUI* hub = openHub();
  ASSERT_TRUE(hub && hub->UI_Map && hub->UI_Map->StartBtn);
  EXPECT_EQ(root.width(), 1080);
  ASSERT_TRUE(tapped(*hub->UI_Map->StartBtn)) << "the hub's start button takes the child's tap";

  // --- The course map in landscape; the backend gives a fresh child card 1.
  ASSERT_TRUE(eng().runUntil([&] { return mapView() != nullptr; }, 30 * 30));
  EXPECT_FALSE(modules().isOpen<MapUI>());
  EXPECT_EQ(engine::Screen::current().orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(root.width(), 1920);
  EXPECT_EQ(root.height(), 1080);
  EXPECT_FLOAT_EQ(mapView()->CurrentScale, 1080.0f / 1024) << "the layout was measured on the turned stage";
  ASSERT_GE(KnowledgeLibrary::MapNodeArr().size(), 2u);
  const std::shared_ptr<MapNode> card1 = KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr()[0]).lock();
  const std::shared_ptr<MapNode> card2 = KnowledgeLibrary::CardRef(*KnowledgeLibrary::MapNodeArr()[1]).lock();
  ASSERT_EQ(card1->type, MapNodeType::Word);
  ASSERT_TRUE(eng().runUntil(
      [&] { return StartMapLearnCmd::inst().IsLock(card1) && !loadingShown() && levelButton(*card1) != nullptr; },
      30 * 30));
  EXPECT_EQ(storedProgress(kGrade), (std::vector<std::pair<int, int>>{{1, 0}})) << "card 1 unlocked, nothing more";
  EXPECT_EQ(card1->state, MapNodeState::Unlocked);
  EXPECT_TRUE(card1->IsFirst) << "the card to play next";
  EXPECT_EQ(card2->state, MapNodeState::Locked);
  ASSERT_TRUE(eng().runUntil([&] { return eng().findObjectOfType<CourseMgr>() != nullptr; }, 30 * 30))
      << "the hub switched to the Course scene";

  // --- A tap on card 1: two seconds later the map gives way to the HUD and the card is handed on.
  ASSERT_TRUE(tapped(*levelButton(*card1)));
  const double tappedAt = engine::Time::time();
  EXPECT_TRUE(StartMapLearnCmd::inst().IsStartingCard());
  EXPECT_EQ(idOf(model()->CurMapNode), card1->id);
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::SELECTED_CARD).empty(); }, 30 * 5));
  const double selectedAt = of(EventDefine::SELECTED_CARD)[0].time;
  EXPECT_GE(selectedAt - tappedAt, kCardStart - 1e-6);
  EXPECT_LT(selectedAt - tappedAt, kCardStart + 0.1);
  EXPECT_EQ(selectedCards(), std::vector<int>{card1->id});
  EXPECT_TRUE(modules().isOpen<TopUI>());
  EXPECT_FALSE(modules().isOpen<StartMapLearnUI>());
  EXPECT_EQ(idOf(TopCmd::inst().model()->CurrentCard), card1->id) << "the HUD was told the tapped card";

  // --- The word mission loads; the mission reports the card won with no fails.
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::LOAD_CARD_SCENE_COMPLETED).empty(); }, 30 * 60));
  ASSERT_TRUE(eng().runUntil([&] { return !of(EventDefine::MISSION_START).empty(); }, 30 * 5))
      << "the HUD started the loaded card";
  // The mission puts its lives on the HUD once the vehicle drives off after the opening.
  ASSERT_TRUE(eng().runUntil([] { return TopCmd::inst().GetLife() == CardMission::MaxLife; }, 30 * 20));
  const int lives = CardMission::MaxLife;
  EventMgr::Instance().TriggerEvent(EventDefine::OPEN_MISSION_COMPLETED_UI, {0});
  ASSERT_TRUE(eng().runUntil([] { return result_screens::shownWin() != nullptr; }, 30 * 20));
  EXPECT_EQ(result_screens::shownWin()->Xing->selectedIndex(), 3) << "ten lives: three stars";
  // The unlock and the upload go out while the win screen shows.
  ASSERT_TRUE(eng().runUntil(
      [&] {
        return log.contains("OnConnectUpdateCourseProgressSuccessed ") &&
               StartMapLearnCmd::inst().GetCardScore(1) == lives && !loadingShown();
      },
      30 * 20));
  EXPECT_EQ(storedProgress(kGrade), (std::vector<std::pair<int, int>>{{1, lives}, {2, 0}}))
      << "card 1's score stored and card 2 unlocked on the backend";

  // --- Next: the map comes back, animates the unlock without taking touches, and starts card 2 by itself.
  ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Next));
  EXPECT_TRUE(model()->IsPlayAni);
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("PlayUnlockAnimation True"); }, 30 * 20));
  const double animationAt = engine::Time::time();
  EXPECT_FALSE(modules().isOpen<TopUI>());
  ASSERT_NE(mapView(), nullptr) << "the map came back";
  EXPECT_EQ(root.width(), 1920);
  EXPECT_EQ(idOf(model()->CurMapNode), card1->id);
  EXPECT_EQ(card2->state, MapNodeState::Unlocked) << "the reopened map read card 2's record";
  EXPECT_FALSE(root.touchable()) << "the unlock animation takes no touches";
  if (ViewCom::UI_gkbtn* won = levelButton(*card1); won && won->Word)
    EXPECT_EQ(won->Word->c1->selectedIndex(), 4) << "card 1 shows its three stars";
  else
    ADD_FAILURE() << "no level button for card 1 on the reopened map";

  bool refusedTap = false;
  bool touchableMeanwhile = false;
  ASSERT_TRUE(eng().runUntil(
      [&] {
        if (StartMapLearnCmd::inst().IsStartingCard()) return true;
        touchableMeanwhile = touchableMeanwhile || root.touchable();
        if (!refusedTap && engine::Time::time() - animationAt > 1.0)
          if (ViewCom::UI_gkbtn* next = levelButton(*card2)) refusedTap = root.tapObject(*next) == nullptr;
        return false;
      },
      30 * 10));
  const double nextStartedAt = engine::Time::time();
  EXPECT_FALSE(touchableMeanwhile) << "touch came back before card 2 started";
  EXPECT_TRUE(refusedTap) << "a tap during the animation reached nothing";
  EXPECT_GE(nextStartedAt - animationAt, 1.8 - 1e-6) << "the 1.5 s wait and the 0.3 s tail at least";
  EXPECT_TRUE(root.touchable()) << "touch is back once card 2 starts";
  EXPECT_EQ(model()->LastCardIndex(), 1);

  ASSERT_TRUE(eng().runUntil([&] { return of(EventDefine::SELECTED_CARD).size() >= 2; }, 30 * 5));
  const double secondSelectedAt = of(EventDefine::SELECTED_CARD)[1].time;
  EXPECT_GE(secondSelectedAt - nextStartedAt, kCardStart - 1e-6);
  EXPECT_LT(secondSelectedAt - nextStartedAt, kCardStart + 0.1);
  EXPECT_EQ(selectedCards(), (std::vector<int>{card1->id, card2->id}));
  EXPECT_TRUE(modules().isOpen<TopUI>());
  EXPECT_FALSE(modules().isOpen<StartMapLearnUI>());
  EXPECT_TRUE(root.touchable());
  EXPECT_EQ(idOf(TopCmd::inst().model()->CurrentCard), card2->id) << "the HUD was told card 2";
  EXPECT_EQ(of(EventDefine::MISSION_EXIT).size(), 1u) << "card 1's mission was left once";
  // The course manager takes card 2 on: its mission loads like the first.
  EXPECT_TRUE(eng().runUntil([&] { return of(EventDefine::LOAD_CARD_SCENE_COMPLETED).size() >= 2; }, 30 * 60));
  EXPECT_EQ(log.count("PlayUnlockAnimation True"), 1u);
  // Nothing on the way was refused or went wrong: no second start, no failed request.
  EXPECT_TRUE(log.texts(core::LogLevel::Warning).empty()) << testing::PrintToString(log.texts(core::LogLevel::Warning));
  EXPECT_TRUE(log.texts(core::LogLevel::Error).empty()) << testing::PrintToString(log.texts(core::LogLevel::Error));
}

}  // namespace
