/*
 * Holds what card missions have in common around their games: the loading bar, the load failure
 * alert, the life display, the progress report and the link to the running mode. The mode reaches
 * the mission through callbacks set in ConnectGameMode, which go dead as soon as that mode is no
 * longer the current one. ReleaseGameMode relies on this, since it drops the mode at once but
 * destroys it later.
 */
#include "missions/core/CardMission.h"

#include <algorithm>
#include <utility>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/Eloading.h"
#include "framework/ui/LoadingManager.h"
#include "hud/popups/AlertView.h"
#include "hud/top/TopCmd.h"
#include "missions/StartMapLearnUI.h"
#include "platform/core/Dispatcher.h"
#include "platform/net/HttpClient.h"

CardMission::~CardMission() { Timer::Cancel(fakeProgressTimer); }

void CardMission::Complete() {
  HideLife();
  EventMgr::Instance().TriggerEvent(EventDefine::OPEN_MISSION_COMPLETED_UI, {totalFails});
}

void CardMission::ReceiveScore(float score) {
  if (gameMode) gameMode->ReceiveScore(score);
}

void CardMission::ExitToCourseMap(int) {
  EventMgr::Instance().TriggerEvent(EventDefine::MISSION_EXIT);
  SoundMgr::Instance().StopBackGround();
  LoadingManager::Instance().hide();
  ModulesManager& modules = ModulesManager::instence();
  // Everything is closed before the map opens; the other way round the new map would be closed
  // too.
  modules.closeAll();
  modules.open<StartMapLearnUI>();
}

std::shared_ptr<GameItem> CardMission::GetCurrentGame() const {
  // gameIndex counts from 1, so 0 or a value past the last game gives null.
  if (gameIndex < 1 || gameIndex > static_cast<int>(games.size())) return nullptr;
  return games[static_cast<std::size_t>(gameIndex - 1)];
}

void CardMission::StartFakeProgress() {
  Timer::Cancel(fakeProgressTimer);
  core::WeakRef<CardMission> self(this);
  fakeProgressTimer = Timer::Register(
      5.0f,
      [self] {
        if (CardMission* mission = self.get()) mission->OnFakeProgressTick();
      },
      true);
}

// One point every 5 seconds: 12 after a minute, and it stays at 99, so the timer alone never shows
// a full bar.
void CardMission::OnFakeProgressTick() { fakeProgress = std::min(fakeProgress + 1.0f, 99.0f); }

void CardMission::ShowLoadingProgress(float progress, float netSpeed) {
  // The larger value wins: a real 8 against a fake 12 shows 12, so the bar keeps moving while a
  // download stalls.
  LoadingManager::Instance().show(Eloading::SceneLoading, std::max(fakeProgress, progress), netSpeed, 0, 0);
}

void CardMission::StopFakeProgress() {
  Timer::Cancel(fakeProgressTimer);
  fakeProgressTimer.reset();
  // StartFakeProgress does not reset the value, so it is done here for the next load.
  fakeProgress = 0.0f;
}

void CardMission::OnLoadFailed() {
  StopFakeProgress();
  // One alert per mission: a second failure report changes nothing the child can do.
  if (m_loadFailed) return;
  m_loadFailed = true;
  const bool online = net::HttpClient::instance().reachable();
  AlertView::Show(online ? LoadFailedText : NoNetworkText, [](int button) { ExitToCourseMap(button); });
}

void CardMission::ReportProgress(float fraction) {
  // A mission without games has no bar to move (and nothing to divide by).
  if (games.empty()) return;
  // Finished games count whole and the running one by its fraction: game 2 of 4, half done, gives
  // (1 + 0.5) / 4 = 0.375.
  const float progress = (static_cast<float>(gameIndex - 1) + fraction) / static_cast<float>(games.size());
  EventMgr::Instance().TriggerEvent(EventDefine::MISSION_PROGRESS, {progress});
}

void CardMission::RefreshLife() {
  TopCmd::inst().SetDecreaseLife(static_cast<float>(life), static_cast<float>(MaxLife));
}

void CardMission::ShowLife() {
  RefreshLife();
  TopCmd::inst().SetLifeVisible(2);
}

void CardMission::HideLife() { TopCmd::inst().SetLifeVisible(0); }

void CardMission::ReleaseGameMode() {
  if (!gameMode) return;
  // The mode may be the caller (its onGameEnd): it goes in a later frame.
  core::Dispatcher::main().post([mode = std::move(gameMode)]() mutable { mode.reset(); });
  gameMode = nullptr;
}

void CardMission::ConnectGameMode(bool withProgress) {
  if (!gameMode) return;
  core::WeakRef<CardMission> self(this);
  core::WeakRef<GameMode> mode(gameMode.get());
  auto current = [self, mode]() -> CardMission* {
    CardMission* mission = self.get();
    // The test for a live mode is needed beside the comparison: with the old mode destroyed and
    // none current, both pointers would be null and compare equal.
    if (!mission || mission->m_unloaded || !mode || mission->gameMode.get() != mode.get()) return nullptr;
    return mission;
  };
  gameMode->onGameEnd = [current](int failCount) {
    if (CardMission* mission = current()) mission->OnGameEnd(failCount);
  };
  gameMode->onLifeHit = [current](int damage, float delay) {
    CardMission* mission = current();
    // A mode that is no longer current hears that no life is left, which makes a battle stop
    // itself.
    return mission ? mission->LoseLife(damage, delay) : false;
  };
  if (withProgress)
    gameMode->onProgress = [current](float fraction) {
      if (CardMission* mission = current()) mission->ReportProgress(fraction);
    };
}
