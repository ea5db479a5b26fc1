/*
 * Runs one timed reading turn, from a queued delay to a reported score. DirectReadInit queues
 * ShowTime, which starts the speech and a countdown; the countdown's end calls ReadTimeEnd, which
 * takes the result from the test switches or asks the speech hub for it. Either way m_score is set
 * before Right or Wrong runs, because Report sends whatever that field holds.
 */
#include "exercises/WordCardDirectReadTopic.h"

#include <memory>

#include "content/ConstInfo.h"
#include "exercises/WordCardTopicUI.h"
#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "framework/startup/StartupUI.h"
#include "framework/tasks/DelayTask.h"
#include "framework/tasks/TaskCallBack.h"
#include "framework/tasks/TaskService.h"
#include "speech/BaiDuVoiceMgr.h"

namespace {

constexpr unsigned kReadDelayMs = 2000;   // the child finds the face before the recording starts

void showWave(WordCardTopicUI* window, bool show) {
  auto* ui = window ? window->UI_WordCardTopic : nullptr;
  if (ui && ui->VoiceWareCtrl) ui->VoiceWareCtrl->setSelectedPage(show ? "显示" : "隐藏");
}

}  // namespace

WordCardDirectReadTopic::WordCardDirectReadTopic(WordCardTopicUI* view) : m_view(view) {
  // Without a reading face initpos stays at zero.
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (ui && ui->ReadCard) initpos = {ui->ReadCard->x(), ui->ReadCard->y()};
}

void WordCardDirectReadTopic::SetPage(const char* page) {
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (ui && ui->c1) ui->c1->setSelectedPage(page);
}

void WordCardDirectReadTopic::DirectReadInit() {
  core::WeakRef<WordCardDirectReadTopic> self(this);
  TaskService& queue = TaskService::Instance();
  // The delay must be queued before the callback, since it is what holds ShowTime back. SetPage
  // below does not wait for the queue, so the page is already up during the delay.
  queue.addTask(std::make_shared<DelayTask>(kReadDelayMs));
  queue.addTask(std::make_shared<TaskCallBack>([self] {
    if (WordCardDirectReadTopic* view = self.get()) view->ShowTime();
  }));
  SetPage("直接读");
}

void WordCardDirectReadTopic::ShowTime() {
  // If the card's word is gone the turn still runs, with an empty text for both the speech and the
  // time.
  auto word = model()->CardDataBase.lock();
  const std::string text = word ? word->en : std::string();
  BaiDuVoiceMgr::Instance().StartSpeech(ISEType::word, text, true);
  showWave(m_view, true);
  TotalTime = ConstInfo::GetTime(text);
  core::WeakRef<WordCardDirectReadTopic> self(this);
  ::Timer::Cancel(timer);
  // The previous timer is cancelled just before, so a repeated ShowTime leaves one countdown
  // running.
  timer = ::Timer::Register(
      TotalTime,
      [self] {
        if (WordCardDirectReadTopic* view = self.get()) view->ReadTimeEnd();
      },
      m_view, false,
      [self](float done) {
        WordCardDirectReadTopic* view = self.get();
        auto* ui = view ? view->m_view->UI_WordCardTopic : nullptr;
        if (!ui || !ui->ReadCard || !ui->ReadCard->Times) return;
        // The value is the bar's max less the seconds elapsed: with a max of 5, after 2 seconds it
        // is 3. The second bar gets the same number, and does not move when the face's bar is
        // missing.
        const double left = ui->ReadCard->Times->max() - done;
        ui->ReadCard->Times->setValue(left);
        if (ui->Time) ui->Time->setValue(left);
      });
}

void WordCardDirectReadTopic::ReadTimeEnd() {
  showWave(m_view, false);
  auto* ui = m_view ? m_view->UI_WordCardTopic : nullptr;
  if (ui && ui->ReadCard && ui->ReadCard->XueCao) ui->ReadCard->XueCao->setSelectedPage("隐藏");
  if (StartupUI::IsTest) {
    if (StartupUI::WinOrLose) {
      m_score = 100;
      Right();
    } else {
      m_score = 0;
      Wrong();
    }
    return;
  }
  auto word = model()->CardDataBase.lock();
  core::WeakRef<WordCardDirectReadTopic> self(this);
  BaiDuVoiceMgr::Instance().StopSpeech(
      [self](bool pass, float score, std::string text) {
        if (WordCardDirectReadTopic* view = self.get()) view->OnResult(pass, score, text);
      },
      ISEType::word, word ? word->en : std::string());
}

// The pass flag alone picks the branch, and the score is sent unchanged: a failed reading with 40
// reports 40, not 0.
void WordCardDirectReadTopic::OnResult(bool pass, float score, const std::string&) {
  m_score = score;
  if (pass)
    Right();
  else
    Wrong();
}

void WordCardDirectReadTopic::Right() {
  SetPage("默认");
  Report();
}

// After a wrong answer the event is triggered before this turn changes the page; after a right
// one, Right has already turned it.
void WordCardDirectReadTopic::Report() {
  showWave(m_view, false);
  EventMgr::Instance().TriggerEvent(EventDefine::SPEAKED, {m_score});
  SetPage("默认");
}
