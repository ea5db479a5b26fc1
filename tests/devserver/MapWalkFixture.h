#pragma once
// The fixture of the tests that walk the sample course's map on the
// development backend as a child does: the game's scenes registered, the
// "selectedCardFromUI" events recorded besides the spoken-card ones, a
// child who has won the cards before the one to play, the home hub's start
// button that leads to the map, the map window's level buttons found and
// tapped through the UI root, and the game windows that must stay shut
// while a card's own window plays it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "SpokenCardFixture.h"
#include "content/MapNode.h"
#include "exercises/QAndACardUI.h"
#include "exercises/RolePlayUI.h"
#include "exercises/SceneCardUI.h"
#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/WordCardTopicUI.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/events/EventDefine.h"
#include "framework/module/ModuleType.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartMapLearnView.h"
#include "missions/core/CardMission.h"
#include "missions/core/CourseMgr.h"
#include "platform/engine/Settings.h"
#include "platform/gui/UIRoot.h"
#include "server/api/TokenMgr.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdateCourseScoreRequest.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/version/UpdateResMgr.h"
#include "support/BusRecorder.h"
#include "ui/ViewCom/UI_Map.h"
#include "ui/ViewCom/UI_gkbtn.h"
#include "world/GameScenes.h"
#include "world/map/MapUI.h"
#include "world/overlays/Parachute.h"
#include "world/overlays/Railing.h"
#include "world/overlays/ShootMonster.h"

namespace devtest {

class MapWalkOnBackend : public SpokenCardOnBackend {
 protected:
  explicit MapWalkOnBackend(unsigned seed) : SpokenCardOnBackend(seed) {}

  void SetUp() override {
    SpokenCardOnBackend::SetUp();
    if (HasFatalFailure()) return;
    GameScenes::Register();
    RecordBusEvents(raised, {EventDefine::SELECTED_CARD});
  }

  ModulesManager& modules() { return ModulesManager::instence(); }
  bool loadingShown() { return LoadingManager::Instance().loadingCom() != nullptr; }

  StartMapLearnView* mapView() {
    auto* window = modules().getModule<StartMapLearnUI>();
    return window && !window->isDisposed() ? dynamic_cast<StartMapLearnView*>(window->m_Iview.get()) : nullptr;
  }
  /// The level button the open map has built for `card`, or null.
  ViewCom::UI_gkbtn* levelButton(const MapNode& card) {
    StartMapLearnView* view = mapView();
    if (!view) return nullptr;
    auto found = view->uI_Gkbtns.find(card.id);
    return found == view->uI_Gkbtns.end() || found->second->isDisposed() ? nullptr : found->second;
  }
  /// A tap through the UI root where `target` is drawn: whether `target` (or something inside it) took it.
  static bool tapped(gui::UIObject& target) {
    for (gui::UIObject* o = gui::UIRoot::inst().tapObject(target); o; o = o->parent())
      if (o == &target) return true;
    return false;
  }

  /// The game windows open now besides `own`: the HUD's, which it opens for other cards' games, and the
  /// other lesson card window. None may open over a card that its own window plays.
  std::vector<std::string> hudWindowsOpen(const ModuleType& own) {
    const ModuleType windows[] = {ModuleType::of<RailingUI>(),         ModuleType::of<ShootMonsterUI>(),
                                  ModuleType::of<SentenceFollowReadUI>(), ModuleType::of<ShortSentenceCardUI>(),
                                  ModuleType::of<WordFollowReadUI>(),  ModuleType::of<QAndACardUI>(),
                                  ModuleType::of<WordCardTopicUI>(),   ModuleType::of<ParachuteUI>(),
                                  ModuleType::of<SceneCardUI>(),       ModuleType::of<RolePlayUI>()};
    std::vector<std::string> open;
    for (const ModuleType& window : windows)
      if (window.name != own.name && modules().isOpen(window)) open.push_back(window.name);
    return open;
  }
  /// How many lines of the game's log begin with `prefix`.
  std::size_t linesStartingWith(const std::string& prefix) {
    std::size_t count = 0;
    for (const auto& line : log.lines())
      if (line.text.starts_with(prefix)) ++count;
    return count;
  }

  /// A child who has filled in the profile and seen the map's tour, and who has won every card of `grade`
  /// before `card` (numbered from 1), which is unlocked: the backend's progress that puts it first on the map.
  void signInHavingWonTheCardsBefore(int grade, int card) {
    signIn();
    ASSERT_EQ(send<Vesk::API::UpdateUserNicknameRequest>(std::optional<std::string>("小明")).reply.code, 200);
    bool named = false;
    TokenMgr::Instance().GetUserInfo([&] { named = true; });
    ASSERT_TRUE(eng().runUntil([&] { return named; }));
    engine::Settings::setString("Card_GuideAni" + UserInfo::myUserData()->phone, "guided");
    for (int won = 1; won < card; ++won)
      ASSERT_EQ(send<Vesk::API::UpdateCourseScoreRequest>(grade, won, CardMission::MaxLife).reply.code, 200);
    ASSERT_EQ(send<Vesk::API::UpdateCourseProgressRequest>(grade, card).reply.code, 200);
  }

  /// The home hub, once its resource check is over (its popup would lie over the buttons); null if it never ends.
  MapUI* openHub() {
    modules().open<MapUI>();
    const bool checked = eng().runUntil(
        [&] {
          const auto& check = UpdateResMgr::Instance().tcs;
          return check && check->isDone() && !loadingShown();
        },
        30 * 60);
    EXPECT_TRUE(checked) << "the hub's resource check ends";
    if (!checked) return nullptr;
    frames(1);
    return modules().getModule<MapUI>();
  }

  /// The home hub's start button, once its resource check is over; then the map in the Course scene.
  void openMapFromTheHub() {
    MapUI* hub = openHub();
    ASSERT_TRUE(hub && hub->UI_Map && hub->UI_Map->StartBtn);
    ASSERT_TRUE(tapped(*hub->UI_Map->StartBtn));
    ASSERT_TRUE(eng().runUntil([&] { return mapView() != nullptr; }, 30 * 30));
    ASSERT_TRUE(eng().runUntil([&] { return eng().findObjectOfType<CourseMgr>() != nullptr; }, 30 * 30));
  }
};

}  // namespace devtest
