#pragma once
// The view of one speech-attack overlay (ParachuteView and its twins): it
// shows the model's word or sentence and lives on the screen's component,
// starts a volume ripple from the sound-wave sign while the child is loud
// enough, and plays out one spoken answer (SpeechVoice): the sign, a
// countdown on game time owned by the window, the recording's stop and
// the score raised as "speakedFromUI".
//
// Nothing in the game sets IsAttack or calls SpeechVoice: the play-out is
// reachable for tests and keeps the speech hub's old StartSpeech and
// StopSpeech, which do nothing and never answer, so it reports no score.
// startSpeech and stopSpeech are those two entries; a test may put its own
// in their place to see the calls and answer them.
//
// The volume listener is on the hub only while "VoiceWare" is on the
// stage. Disposing the window ends a running play-out without a score.

#include <functional>
#include <string>

#include "content/ConstInfo.h"
#include "framework/events/EventMgr.h"
#include "framework/proxy/Proxy.h"
#include "framework/sound/SoundMgr.h"
#include "framework/timers/Timer.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "speech/ISEType.h"
#include "world/effects/CircleEffect.h"
#include "world/video/VideoMgr.h"

template <class Family>
class SpeechOverlayView : public ProxyView<typename Family::Group> {
 public:
  using Window = typename Family::Window;
  using StartSpeechEntry = std::function<void(ISEType, const std::string&, bool)>;
  using StopSpeechEntry = std::function<void(BaiDuVoiceMgr::ResultCallback, ISEType, const std::string&)>;

  explicit SpeechOverlayView(Window* view);            // keeps the window; follows "VoiceWare" on the stage

  Window* m_view;                                      // the window that made the view and owns it
  bool IsAttack = false;                               // the play-out runs, and reports a score, only while set
  ::Timer::Ptr Timer;                                  // the current play-out's countdown; null before the first
  float TotalTime = 5;                                 // seconds of the current countdown
  float m_score = 0;                                   // the last score the speech hub answered
  StartSpeechEntry startSpeech;                        // the hub's StartSpeech
  StopSpeechEntry stopSpeech;                          // the hub's StopSpeech

  void update() override;                              // texts, the prompt's page, then the life bar
  void destroy() override;                             // ends the play-out; video sound on, music at its default
  void OnSoundVolume(float volume);                    // a ripple when volume x 1000 is above 50
  void SpeechVoice();                                  // the play-out of one spoken answer, while IsAttack
  void Complete(bool isBoo);                           // raises "speakedFromUI" with m_score, whatever isBoo says
  void Init();                                         // the family's Init operation

 private:
  void OnVoiceWareAdded(gui::EventContext&);
  void OnVoiceWareRemoved(gui::EventContext&);
  void OnCountdown(float ratio);
  void OnCountdownEnd(ISEType type, const std::string& topic);
  void OnAnswer(bool result, float score);

  core::WeakRef<BaiDuVoiceMgr> m_hub;                  // where the volume listener is, while it is
};

template <class Family>
SpeechOverlayView<Family>::SpeechOverlayView(Window* view) : m_view(view) {
  startSpeech = [](ISEType type, const std::string& refText, bool save) {
    BaiDuVoiceMgr::Instance().StartSpeech(type, refText, save);
  };
  stopSpeech = [](BaiDuVoiceMgr::ResultCallback callback, ISEType type, const std::string& refText) {
    BaiDuVoiceMgr::Instance().StopSpeech(std::move(callback), type, refText);
  };
  if (const char* line = Family::Row.createdLog) core::Log::info(line);
  auto* ui = view ? view->component() : nullptr;
  if (ui && ui->VoiceWare) {
    ui->VoiceWare->onAddedToStage().add(gui::EventHandler::bind(this, &SpeechOverlayView::OnVoiceWareAdded));
    ui->VoiceWare->onRemovedFromStage().add(gui::EventHandler::bind(this, &SpeechOverlayView::OnVoiceWareRemoved));
  }
}

template <class Family>
void SpeechOverlayView<Family>::OnVoiceWareAdded(gui::EventContext&) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  auto listener = core::Handler<float>::bind(this, &SpeechOverlayView::OnSoundVolume);
  if (!hub.SoundVolume.contains(listener)) hub.SoundVolume.add(listener);
  m_hub = &hub;
}

template <class Family>
void SpeechOverlayView<Family>::OnVoiceWareRemoved(gui::EventContext&) {
  // The hub may already be gone (the run ends): then so is the listener.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &SpeechOverlayView::OnSoundVolume));
  m_hub.reset();
}

template <class Family>
void SpeechOverlayView<Family>::update() {
  auto* ui = m_view->component();
  if (!ui) return;
  auto* model = this->model();
  auto* energy = ui->EnergyGroup;
  if (energy) {
    if (auto word = model->CurrentWord.lock(); word && energy->Word) energy->Word->setText(word->en);
    if (auto sentence = model->CurrentSentence.lock(); sentence && energy->Sentence)
      energy->Sentence->setText(sentence->en);
    // Before any record is set there is no page to show, and naming none would be an error.
    if (energy->txt && !model->TypeName.empty()) energy->txt->setSelectedPage(model->TypeName);
  }
  // Value first, then maximum, unclamped: 100 lives after a card of 10 shows 100 of 100.
  if (ui->Life) {
    ui->Life->setValue(model->CurrentLife);
    ui->Life->setMax(model->TotalLife);
  }
}

template <class Family>
void SpeechOverlayView<Family>::OnSoundVolume(float volume) {
  // In float, as the hub reports it: 0.05 x 1000 is 50 exactly and starts nothing.
  const float size = volume * 1000.0f;
  if (!(size > 50.0f)) return;
  auto* ui = m_view->component();
  if (!ui || !ui->VoiceWare) return;
  gui::UIObject* voice = ui->VoiceWare;
  glm::vec2 at{voice->x(), voice->y()};
  if (gui::UIObject* parent = voice->parent()) at = gui::UIRoot::inst().globalToLocal(parent->localToGlobal(at));
  CircleEffect::Create(at, size, volume);
}

template <class Family>
void SpeechOverlayView<Family>::SpeechVoice() {
  if (!IsAttack) return;
  auto* model = this->model();
  const ISEType type = model->GetISEType();
  const std::string topic = model->GetTopic();
  startSpeech(type, topic, true);
  auto* ui = m_view->component();
  if (ui && ui->SoundWareCtrl) ui->SoundWareCtrl->setSelectedPage("显示");
  TotalTime = ConstInfo::GetTime(topic);
  core::WeakRef<SpeechOverlayView> self(this);
  Timer = ::Timer::Register(
      TotalTime,
      [self, type, topic] {
        if (SpeechOverlayView* v = self.get()) v->OnCountdownEnd(type, topic);
      },
      m_view, false,
      [self](float ratio) {
        if (SpeechOverlayView* v = self.get()) v->OnCountdown(ratio);
      });
}

template <class Family>
void SpeechOverlayView<Family>::OnCountdown(float ratio) {
  // Our timers report the fraction counted; the bar runs down by seconds.
  auto* ui = m_view->component();
  if (ui && ui->Times) ui->Times->setValue(ui->Times->max() - ratio * TotalTime);
}

template <class Family>
void SpeechOverlayView<Family>::OnCountdownEnd(ISEType type, const std::string& topic) {
  auto* ui = m_view->component();
  if (ui && ui->SoundWareCtrl) ui->SoundWareCtrl->setSelectedPage("隐藏");
  core::WeakRef<SpeechOverlayView> self(this);
  stopSpeech(
      [self](bool result, float score, const std::string&) {
        if (SpeechOverlayView* v = self.get()) v->OnAnswer(result, score);
      },
      type, topic);
}

template <class Family>
void SpeechOverlayView<Family>::OnAnswer(bool result, float score) {
  m_score = score;
  if (IsAttack) Complete(result);
}

template <class Family>
void SpeechOverlayView<Family>::Complete(bool) {
  EventMgr::Instance().TriggerEvent("speakedFromUI", {m_score});
}

template <class Family>
void SpeechOverlayView<Family>::Init() {
  if constexpr (Family::Row.initPlaysEnergy) {
    auto* ui = m_view->component();
    if (ui && ui->EnergyGroup && ui->EnergyGroup->NengLiangDongHua) ui->EnergyGroup->NengLiangDongHua->play();
  }
}

template <class Family>
void SpeechOverlayView<Family>::destroy() {
  IsAttack = false;
  ::Timer::Cancel(Timer);
  VideoMgr::Instance().IsMuteAudio(false);
  SoundMgr::Instance().BackGroundVolumeDefault();
}
