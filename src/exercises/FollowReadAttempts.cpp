/*
 * Runs a reading exercise as a loop of timed attempts. The record's sound leads to StartAttempt(),
 * whose timer leads to OnTimeOver(); the result then arrives in OnComplete(), from there under the
 * test switch or from outside otherwise. OnComplete() adds to Result and chooses between another
 * attempt, a stop until Again(), and Finish(). Destroy() sets a flag that the timer and sound
 * callbacks check before they touch anything.
 */
#include "exercises/FollowReadAttempts.h"

#include <algorithm>
#include <utility>

#include "content/ConstInfo.h"
#include "framework/sound/SoundMgr.h"
#include "framework/sound/SoundTask.h"
#include "framework/startup/StartupUI.h"
#include "framework/tasks/TaskService.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIProgressBar.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/effects/CircleEffect.h"
#include "world/video/VideoMgr.h"

namespace {

void selectPage(gui::Controller* controller, const char* page) {
  if (controller) controller->setSelectedPage(page);
}

}  // namespace

// The host is asked for its widgets right here, so it must be able to answer by the time it builds
// this helper.
FollowReadAttempts::FollowReadAttempts(FollowReadHost* host, float firstTime) : TotalTime(firstTime), m_host(host) {
  const FollowReadWidgets ui = m_host->Widgets();
  if (ui.Agian) ui.Agian->onClick().add(gui::EventHandler::bind(this, &FollowReadAttempts::OnAgainClick));
  if (ui.VoiceWare) {
    ui.VoiceWare->onAddedToStage().add(gui::EventHandler::bind(this, &FollowReadAttempts::OnVoiceWareAdded));
    ui.VoiceWare->onRemovedFromStage().add(gui::EventHandler::bind(this, &FollowReadAttempts::OnVoiceWareRemoved));
  }
}

FollowReadAttempts::~FollowReadAttempts() = default;

void FollowReadAttempts::Open() {
  core::WeakRef<FollowReadAttempts> self(this);
  // The task service also gets this task, so its callback may come after Destroy() or after the
  // helper is freed; the weak handle and the flag cover the two cases.
  m_sound = std::make_shared<SoundTask>(m_host->Audio(), [self] {
    FollowReadAttempts* attempts = self.get();
    if (attempts && !attempts->m_destroyed) attempts->StartAttempt();
  });
  TaskService::Instance().addTask(m_sound);
  SoundMgr::Instance().BackGroundVolumeLow();
}

void FollowReadAttempts::StartAttempt() {
  const FollowReadWidgets ui = m_host->Widgets();
  // Only one attempt counts at a time: a restart drops the one still running.
  ::Timer::Cancel(m_attemptTimer);
  ::Timer::Cancel(m_missTimer);
  selectPage(ui.SoundWareCtrl, "显示");
  m_host->StartRecording();
  selectPage(ui.XueCao, "显示");
  // Set anew for each attempt, so the constructor's value holds only until the first one starts.
  TotalTime = ConstInfo::GetTime(m_host->ReferenceText());
  core::WeakRef<FollowReadAttempts> self(this);
  auto live = [self]() -> FollowReadAttempts* {
    FollowReadAttempts* attempts = self.get();
    return attempts && !attempts->m_destroyed ? attempts : nullptr;
  };
  m_attemptTimer = ::Timer::Register(
      TotalTime,
      [live] {
        if (FollowReadAttempts* attempts = live()) attempts->OnTimeOver();
      },
      ui.root, false,
      [live](float done) {
        FollowReadAttempts* attempts = live();
        gui::UIProgressBar* bar = attempts ? attempts->m_host->Widgets().Times : nullptr;
        // The bar runs backwards: with a maximum of 10 and 4 done it shows 6.
        if (bar) bar->setValue(bar->max() - done);
      });
}

void FollowReadAttempts::OnTimeOver() {
  const FollowReadWidgets ui = m_host->Widgets();
  selectPage(ui.SoundWareCtrl, "隐藏");
  selectPage(ui.XueCao, "隐藏");
  // The test switch scores and completes the attempt in the same call, so no recording result is
  // awaited.
  if (StartupUI::IsTest) {
    m_host->Scored(StartupUI::WinOrLose ? 100.0f : 0.0f);
    OnComplete(StartupUI::WinOrLose ? kRightText : "");
    return;
  }
  m_host->EndRecording();
}

void FollowReadAttempts::OnComplete(const std::string& text) {
  const FollowReadWidgets ui = m_host->Widgets();
  core::WeakRef<FollowReadAttempts> self(this);
  if (text.empty()) {
    // The result goes in before Redraw(), so that the lamps drawn from Result include this
    // attempt.
    Result.push_back(2);
    m_host->Redraw();
    // Misses are checked before the number of attempts: 2, 1, 2 fills all three places but still
    // asks for a restart, while 2, 1, 1 finishes.
    if (std::count(Result.begin(), Result.end(), 2) > 1) {
      selectPage(ui.c1, "错误重来");
    } else if (Result.size() >= kAttempts) {
      Finish();
    } else {
      // The pause is a timer of its own, so that a restart, Finish() or Destroy() can cancel it.
      m_missTimer = ::Timer::Register(kMissWait, [self] {
        FollowReadAttempts* attempts = self.get();
        if (attempts && !attempts->m_destroyed) attempts->StartAttempt();
      });
    }
    return;
  }
  Result.push_back(1);
  core::Log::info(std::to_string(engine::Time::realtimeSinceStartup()) + "---" + std::to_string(Result.size()));
  m_host->Redraw();
  if (Result.size() < kAttempts) {
    selectPage(ui.c1, "默认");
    StartAttempt();
  } else {
    Finish();
  }
}

// Also works in the middle of an attempt or of the wait after a miss, because StartAttempt()
// cancels both timers first.
void FollowReadAttempts::Again() {
  Result.clear();
  selectPage(m_host->Widgets().c1, "默认");
  StartAttempt();
  m_host->Redraw();
}

void FollowReadAttempts::ShowLamps(gui::UIComponent* card) const {
  if (!card) return;
  // With Result holding 1, 2 the first lamp gets index 1, the second index 2 and the third the
  // default page. A lamp the card lacks is passed over.
  for (int i = 0; i < kAttempts; ++i) {
    auto* lamp = dynamic_cast<gui::UIComponent*>(card->getChild("Sign" + std::to_string(i)));
    gui::Controller* c1 = lamp ? lamp->getController("c1") : nullptr;
    if (!c1) continue;
    if (i < static_cast<int>(Result.size()))
      c1->setSelectedIndex(Result[i]);
    else
      c1->setSelectedPage("默认");
  }
}

void FollowReadAttempts::Finish() {
  // The window goes last: the countdown and the hand-over must not depend on it.
  ::Timer::Cancel(m_attemptTimer);
  ::Timer::Cancel(m_missTimer);
  TopCmd::inst().StartCountDown();
  m_host->HandOver();
  // Closing comes with destruction, so no member may be read after this call.
  m_host->CloseWindow();
}

void FollowReadAttempts::Destroy() {
  if (m_destroyed) return;
  // Set before the cleanup, so that a callback set off by it already finds the helper closed, and
  // a second call returns at once.
  m_destroyed = true;
  ::Timer::Cancel(m_attemptTimer);
  ::Timer::Cancel(m_missTimer);
  // The member is emptied before stop() runs, so nothing reached from there finds the old task in
  // it.
  if (std::shared_ptr<SoundTask> sound = std::exchange(m_sound, nullptr)) sound->stop();
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &FollowReadAttempts::OnSoundVolume));
  m_hub.reset();
  VideoMgr::Instance().IsMuteAudio(false);
  SoundMgr::Instance().BackGroundVolumeDefault();
}

void FollowReadAttempts::OnAgainClick(gui::EventContext&) {
  if (!m_destroyed) Again();
}

void FollowReadAttempts::OnVoiceWareAdded(gui::EventContext&) {
  core::Log::info("onVoiceWareAddedToStage");
  if (m_destroyed) return;
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  auto listener = core::Handler<float>::bind(this, &FollowReadAttempts::OnSoundVolume);
  // Without this check a second stage entry with no exit between would add the listener twice and
  // double each ripple.
  if (!hub.SoundVolume.contains(listener)) hub.SoundVolume.add(listener);
  m_hub = &hub;
}

void FollowReadAttempts::OnVoiceWareRemoved(gui::EventContext&) {
  core::Log::info("onVoiceWareRemovedFromStage");
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &FollowReadAttempts::OnSoundVolume));
  m_hub.reset();
}

void FollowReadAttempts::OnSoundVolume(float volume) {
  // In float, as the hub reports it: 0.05 x 1000 is 50 exactly and starts nothing.
  const float size = volume * 1000.0f;
  // Written as a negation so that a volume that is not a number is turned away too.
  if (!(size > 50.0f)) return;
  gui::UIComponent* voice = m_host->Widgets().VoiceWare;
  if (!voice) return;
  glm::vec2 at{voice->x(), voice->y()};
  // The position is relative to the parent, so it goes through global coordinates into those of
  // the UI root.
  if (gui::UIObject* parent = voice->parent()) at = gui::UIRoot::inst().globalToLocal(parent->localToGlobal(at));
  CircleEffect::Create(at, size, volume);
}
