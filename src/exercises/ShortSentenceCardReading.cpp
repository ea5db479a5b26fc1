/*
 * Runs a timed reading turn on the card's window, from the start of recording to the event that
 * carries the score. ShowTime starts the hub, the wave and the timer, whose callback enters
 * TimeEnd; TimeEnd takes the outcome from the test switch or leaves a coroutine to wait for the
 * hub's answer and pass it to onAnswer. Each outcome sets m_score before UpdateState, because
 * CloseTips sends that field. Timers and the coroutine hold weak references, so a result that
 * comes after the view is gone is dropped.
 */
#include "exercises/ShortSentenceCardReading.h"

#include <memory>
#include <utility>

#include "content/ConstInfo.h"
#include "exercises/ShortSentenceCardUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/sound/SoundMgr.h"
#include "framework/startup/StartupUI.h"
#include "framework/tasks/SimpleTask.h"
#include "platform/engine/Routine.h"
#include "speech/BaiDuVoiceMgr.h"

namespace {

ViewCom::UI_ShortSentenceCard* componentOf(ShortSentenceCardUI* window) {
  return window ? window->UI_ShortSentenceCard : nullptr;
}

void showWave(ShortSentenceCardUI* window, bool show) {
  auto* ui = componentOf(window);
  if (ui && ui->VoiceWareCtrl) ui->VoiceWareCtrl->setSelectedPage(show ? "显示" : "隐藏");
}

// Both parameters are taken by value: the coroutine frame needs its own copies, since TimeEnd has
// returned long before the answer arrives.
engine::Routine AwaitAnswer(core::WeakRef<ShortSentenceCardReading> self,
                            std::shared_ptr<core::Pending<IseResponse>> pending) {
  IseResponse answer = co_await pending;
  // The view is looked up after the wait, not before it, because it can be destroyed while the
  // answer is pending.
  if (ShortSentenceCardReading* view = self.get()) view->onAnswer(answer.Result, answer.Score, answer.RefTxt);
}

}  // namespace

void ShortSentenceCardReading::Init(int face, const char* page) {
  SoundMgr::Instance().PLaySoundEffect("Effects/qptc", 1);
  auto* ui = componentOf(m_view);
  if (ui) {
    if (face >= 0 && ui->SentenceCard && ui->SentenceCard->Card && ui->SentenceCard->Card->c2)
      ui->SentenceCard->Card->c2->setSelectedIndex(face);
    if (ui->c1) ui->c1->setSelectedPage(page);
  }
  model()->refAnswer.clear();
}

void ShortSentenceCardReading::ShowTime() {
  auto sentence = model()->CardDataBase.lock();
  const std::string text = sentence ? sentence->en : std::string();
  BaiDuVoiceMgr::Instance().StartSpeechNew(ISEType::sentence, text, true);
  showWave(m_view, true);
  TotalTime = ConstInfo::GetTime(text);
  // The previous turn's timer is cancelled before a new one is registered. Otherwise an 8 s turn
  // restarted after 5 s would be ended by the old timer 3 s into the new one.
  core::WeakRef<ShortSentenceCardReading> self(this);
  ::Timer::Cancel(timer);
  timer = ::Timer::Register(
      TotalTime,
      [self] {
        if (ShortSentenceCardReading* view = self.get()) view->TimeEnd();
      },
      m_view, false, [](float) {});
}

void ShortSentenceCardReading::TimeEnd() {
  showWave(m_view, false);
  if (StartupUI::IsTest) {
    if (StartupUI::WinOrLose) {
      m_score = 100;
      Right();
    } else {
      m_score = 0;
      UpdateState();
    }
    return;
  }
  auto answer = BaiDuVoiceMgr::Instance().StopSpeechNew();
  Tools::SimpleTask(AwaitAnswer(core::WeakRef<ShortSentenceCardReading>(this), std::move(answer)));
}

// The text goes on the card before UpdateState runs, because UpdateState searches that very field
// for colour marks to choose its delay.
void ShortSentenceCardReading::onAnswer(bool result, float score, const std::string& refTxt) {
  auto* ui = componentOf(m_view);
  if (ui && ui->SentenceCard && ui->SentenceCard->Card && ui->SentenceCard->Card->Answer)
    ui->SentenceCard->Card->Answer->setText(refTxt);
  m_score = score;
  if (result)
    Right();
  else
    UpdateState();
}

void ShortSentenceCardReading::Right() {
  ::Timer::Pause(timer);
  UpdateState();
}

// Decides by the text on show, not by the model: "[color=#FF0000]cat[/color]" stays up for 1 s,
// plain "cat" closes at once. A missing field counts as uncoloured, so the closing event is still
// sent.
void ShortSentenceCardReading::UpdateState() {
  auto* ui = componentOf(m_view);
  const bool coloured = ui && ui->SentenceCard && ui->SentenceCard->Card && ui->SentenceCard->Card->Answer &&
                        ui->SentenceCard->Card->Answer->text().find("color=#") != std::string::npos;
  if (!coloured) {
    CloseTips();
    return;
  }
  core::WeakRef<ShortSentenceCardReading> self(this);
  ::Timer::Register(
      1.0f,
      [self] {
        if (ShortSentenceCardReading* view = self.get()) view->CloseTips();
      },
      m_view);
}

// Hides the wave again although TimeEnd did so, because the public result methods can get here
// without TimeEnd.
void ShortSentenceCardReading::CloseTips() {
  showWave(m_view, false);
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {m_score});
}
