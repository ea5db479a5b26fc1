#include "exercises/WinOrLoseMgr.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "content/ConstInfo.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gui/EventListener.h"
#include "ui/ViewCom/UI_lose.h"
#include "ui/ViewCom/UI_win.h"

namespace {

/// The screen while it lives undisposed (clearing a layer disposes what is on it).
template <class Screen>
Screen* Live(const core::WeakRef<Screen>& screen) {
  Screen* s = screen.get();
  return s && !s->isDisposed() ? s : nullptr;
}

}  // namespace

WinOrLoseMgr::WinOrLoseMgr() {
  WinScreen();
  LoseScreen();
}

ViewCom::UI_win* WinOrLoseMgr::WinScreen() {
  if (ViewCom::UI_win* live = Live(uI_Win)) return live;
  ViewCom::UI_win* ui = ViewCom::UI_win::CreateInstance();
  uI_Win = ui;
  if (!ui) return nullptr;
  ui->makeFullScreen();
  HookButton(ui->Home, WinOrLoseChoice::Home);
  HookButton(ui->NextTopic, WinOrLoseChoice::Next);
  HookButton(ui->Agian, WinOrLoseChoice::Again);
  return ui;
}

ViewCom::UI_lose* WinOrLoseMgr::LoseScreen() {
  if (ViewCom::UI_lose* live = Live(uI_Lose)) return live;
  ViewCom::UI_lose* ui = ViewCom::UI_lose::CreateInstance();
  uI_Lose = ui;
  if (!ui) return nullptr;
  ui->makeFullScreen();
  HookButton(ui->Home, WinOrLoseChoice::Home);
  HookButton(ui->RebornBtn, WinOrLoseChoice::Revive);
  HookButton(ui->Agian, WinOrLoseChoice::Again);
  return ui;
}

void WinOrLoseMgr::HookButton(gui::UIButton* button, WinOrLoseChoice choice) {
  if (!button) return;
  // The screens are UI objects and may outlive the manager at a reset: it is found weakly.
  core::WeakRef<WinOrLoseMgr> self(this);
  button->onClick().add(gui::EventHandler([self, choice](gui::EventContext&) {
    if (WinOrLoseMgr* manager = self.get()) manager->OnChoice(choice);
  }));
}

void WinOrLoseMgr::OpenWin(std::function<void(int)> callback, int CurScore, int LastScore, float Proportion) {
  ViewCom::UI_win* ui = WinScreen();
  const int last = ConstInfo::GetStarOfStore(LastScore);
  const int now = ConstInfo::GetStarOfStore(CurScore);
  const int gained = std::max(now - last, 0);
  if (ui && ui->Xing) ui->Xing->setSelectedIndex(now);
  // The screen shows the stars gained; the diamonds are what they are worth on this card.
  if (ui && ui->DiamondNum) ui->DiamondNum->setText("+" + std::to_string(gained));
  const int diamonds = static_cast<int>(std::floor(static_cast<float>(gained) * Proportion));
  core::Log::info(core::format("获得钻石{0}, num:{1}, Proportion:{2}", diamonds, gained, Proportion));
  TopCmd::inst().SetDiamond(diamonds);
  m_callback = std::move(callback);
  if (!ui) {
    core::Log::error("[WinOrLoseMgr] no win screen (package ViewCom not loaded); no choice will come");
    return;
  }
  ui->makeFullScreen();   // made once, perhaps while the stage had the other shape: sized to it as it is now
  UIManager::Instance().add(ui, EUIDepth::ui);
  SoundMgr::Instance().PLaySoundEffect("Effects/pt2", 1);
}

void WinOrLoseMgr::OpenLose(std::function<void(int)> callback) {
  ViewCom::UI_lose* ui = LoseScreen();
  m_callback = std::move(callback);
  if (!ui) {
    core::Log::error("[WinOrLoseMgr] no lose screen (package ViewCom not loaded); no choice will come");
    return;
  }
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::ui);
  SoundMgr::Instance().PLaySoundEffect("Effects/lose", 1);
}

void WinOrLoseMgr::OnChoice(WinOrLoseChoice choice) {
  // A copy runs: the handler may open a screen and so replace m_callback while it runs.
  std::function<void(int)> callback = m_callback;
  core::WeakRef<WinOrLoseMgr> self(this);
  if (callback) callback(static_cast<int>(choice));
  if (!self.get()) return;
  if (ViewCom::UI_win* win = Live(uI_Win)) UIManager::Instance().remove(win);
  if (ViewCom::UI_lose* lose = Live(uI_Lose)) UIManager::Instance().remove(lose);
}
