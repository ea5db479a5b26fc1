// The end of a scene card: the coins turn into diamonds, then the win or
// lose screen, and what the child chooses there (again, the map, the next
// card). Part of SceneCardView.

#include <memory>
#include <utility>

#include "exercises/SceneCardUI.h"
#include "exercises/SceneCardView.h"
#include "exercises/WinOrLoseMgr.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/tasks/SimpleTask.h"
#include "hud/top/TopCmd.h"
#include "hud/top/TopUI.h"
#include "missions/StartMapLearnCmd.h"
#include "missions/StartMapLearnUI.h"
#include "missions/StartToLearnUI.h"
#include "platform/engine/Routine.h"
#include "world/dialogue/DialogueInsMgr.h"
#include "world/effects/DiamondLevelUpEffect.h"
#include "world/mascot/TelescopeMgr.h"

namespace {

constexpr const char* kMapMusic = "Effects/English_World";

void raise(const char* name, ObjectArray args = {}) { EventMgr::Instance().TriggerEvent(name, args); }

engine::Routine ResultFlow(core::WeakRef<SceneCardView> self, bool won, std::shared_ptr<core::Pending<bool>> effect) {
  co_await effect;
  if (SceneCardView* view = SceneCardView::Live(self)) view->ShowResult(won);
}

}  // namespace

void SceneCardView::OnMissionCompleted(const ObjectArray&) { StartResultFlow(true); }

void SceneCardView::OnMissionFailed(const ObjectArray&) { StartResultFlow(false); }

void SceneCardView::StartResultFlow(bool won) {
  TopCmd& top = TopCmd::inst();
  auto effect = std::make_shared<DiamondLevelUpEffect>(top.GetCoinPos(), top.GetDiamondPos())->Start();
  Tools::SimpleTask(ResultFlow(core::WeakRef<SceneCardView>(this), won, std::move(effect)));
}

void SceneCardView::ShowResult(bool won) {
  DialogueInsMgr::Instance().Hide();
  core::WeakRef<SceneCardView> self(this);
  auto choice = [self](int value) {
    if (SceneCardView* view = Live(self)) view->OnChoice(value);
  };
  if (!won) {
    WinOrLoseMgr::Instance().OpenLose(choice);
    return;
  }
  TopCmd& top = TopCmd::inst();
  StartMapLearnCmd& map = StartMapLearnCmd::inst();
  top.SaveData();
  const ContentRef<MapNode> card = model()->CurrentCard;
  auto shown = card.lock();
  const int lives = top.GetLife();
  WinOrLoseMgr::Instance().OpenWin(choice, lives, map.GetCardScore(shown ? shown->index : 0),
                                   shown ? shown->difficulty : 0.0f);
  map.UnlockGK(card, nullptr);
  map.UpdateScore(lives);
}

void SceneCardView::OnChoice(int choice) {
  ModulesManager& modules = ModulesManager::instence();
  switch (static_cast<WinOrLoseChoice>(choice)) {
    case WinOrLoseChoice::Again: {
      core::WeakRef<SceneCardView> self(this);
      raise(EventDefine::MISSION_START, {false});
      SceneCardView* view = Live(self);   // the restart reached the mission first
      if (!view) return;
      modules.open<SceneCardUI>();
      view->refresh();
      break;
    }
    case WinOrLoseChoice::Home:
      // Closing destroys this view: what follows reads no member.
      modules.close<SceneCardUI>(true);
      BackToMap();
      raise(EventDefine::MISSION_EXIT);
      break;
    case WinOrLoseChoice::Next: {
      ContentRef<MapNode> card = model()->CurrentCard;
      raise(EventDefine::MISSION_EXIT);
      modules.close<SceneCardUI>(true);
      // The HUD goes too, as it does on its own way to the next card: the next card opens a fresh one.
      modules.close<TopUI>(true);
      SoundMgr::Instance().PlayBackGround(kMapMusic, 1);
      modules.open<StartMapLearnUI>();
      StartMapLearnCmd::inst().PlayNextCardGame(std::move(card));
      break;
    }
    case WinOrLoseChoice::Revive:
      break;
  }
}

void SceneCardView::BackToMap() {
  ModulesManager& modules = ModulesManager::instence();
  modules.close<StartToLearnUI>(true);
  modules.close<TopUI>(true);
  TelescopeMgr::Instance().Stop();
  SoundMgr::Instance().StopBackGround();
  // Not the window's: it is gone by now.
  ::Timer::Register(kMapOpenDelay, [] { ModulesManager::instence().open<StartMapLearnUI>(); });
}
