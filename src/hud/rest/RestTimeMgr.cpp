/*
 * Lets two clocks take turns. OnLearnTimer() counts up to a rest, pauses its timer and calls
 * Show(); the end of the entry transition starts the rest clock, OnTimer() runs it down, and
 * OnExitEnd() resumes learning. The callbacks hold the manager weakly and do nothing once it is
 * gone.
 */
#include "hud/rest/RestTimeMgr.h"

#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/gui/Transition.h"
#include "ui/ViewCom/UI_XiuXiShiJian.h"

RestTimeMgr::RestTimeMgr() { panel(); }

ViewCom::UI_XiuXiShiJian* RestTimeMgr::panel() {
  if (ViewCom::UI_XiuXiShiJian* live = UI_XiuXiShiJian.get(); live && !live->isDisposed()) return live;
  // Someone may have cleared the top layer with the panel on it; a rest
  // must still be shown, so a disposed panel is replaced.
  UI_XiuXiShiJian = ViewCom::UI_XiuXiShiJian::CreateInstance();
  return UI_XiuXiShiJian.get();
}

void RestTimeMgr::StartLearn() {
  core::WeakRef<RestTimeMgr> self(this);
  LearnTimer = Timer::Register(1.0f, [self] {
    if (RestTimeMgr* mgr = self.get()) mgr->OnLearnTimer();
  }, true);
}

void RestTimeMgr::OnLearnTimer() {
  if (engine::Screen::current().orientation() != engine::ScreenOrientation::LandscapeLeft) return;
  if (++CurLearTime < LearTimeTotal) return;
  // The pause has to come before Show(), which resumes this timer itself when there is no panel;
  // the other way round learning would stay stopped.
  Timer::Pause(LearnTimer);
  Show();
  CurLearTime = 0;
}

void RestTimeMgr::Show() {
  ViewCom::UI_XiuXiShiJian* ui = panel();
  if (!ui || !ui->Group || !ui->Group->JinChangDongHua) {
    core::Log::error("[RestTimeMgr] no rest panel; the rest is skipped");
    Timer::Resume(LearnTimer);
    return;
  }
  UIManager::Instance().add(ui, EUIDepth::top);
  ui->makeFullScreen();
  SetClock(RestTimeTotal - CurRestTime);
  core::WeakRef<RestTimeMgr> self(this);
  ui->Group->JinChangDongHua->play([self] {
    if (RestTimeMgr* mgr = self.get()) mgr->OnEntryEnd();
  });
}

void RestTimeMgr::OnEntryEnd() {
  core::WeakRef<RestTimeMgr> self(this);
  RestTimer = Timer::Register(1.0f, [self] {
    if (RestTimeMgr* mgr = self.get()) mgr->OnTimer();
  }, true);
}

void RestTimeMgr::OnTimer() {
  // Shows what is left after this tick: with a total of 600 the first tick shows 599 and the 600th
  // shows 0, and that last one also gets past the test below.
  SetClock(RestTimeTotal - (CurRestTime + 1));
  if (++CurRestTime < RestTimeTotal) return;
  Timer::Pause(RestTimer);
  CurRestTime = 0;
  ViewCom::UI_XiuXiShiJian* ui = UI_XiuXiShiJian.get();
  // With no panel or exit transition there is no end callback to wait for, so OnExitEnd() is
  // called directly; otherwise LearnTimer would stay paused.
  if (!ui || ui->isDisposed() || !ui->Group || !ui->Group->TuiChangDongHua) {
    OnExitEnd();
    return;
  }
  core::WeakRef<RestTimeMgr> self(this);
  ui->Group->TuiChangDongHua->play([self] {
    if (RestTimeMgr* mgr = self.get()) mgr->OnExitEnd();
  });
}

void RestTimeMgr::OnExitEnd() {
  if (ViewCom::UI_XiuXiShiJian* ui = UI_XiuXiShiJian.get()) UIManager::Instance().remove(ui);
  Timer::Resume(LearnTimer);
}

void RestTimeMgr::SetClock(int secondsLeft) {
  ViewCom::UI_XiuXiShiJian* ui = UI_XiuXiShiJian.get();
  if (!ui || !ui->Group || !ui->Group->Clock || !ui->Group->Clock->TimeTxt) return;
  ui->Group->Clock->TimeTxt->setText(Utils::IntToLeastString(secondsLeft, 3));
}
