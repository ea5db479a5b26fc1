/*
 * Keeps the card's window in step with the model and the speech hub. A refresh leads to update,
 * which copies the two life values into the bar, while the hub's volume events reach OnSoundVolume
 * as long as VoiceWare is on the stage. The listener can come off in two places, on leaving the
 * stage and in destroy, and m_hub records where it has to be removed.
 */
#include "exercises/QAndACardView.h"

#include <string>

#include "exercises/QAndACard.h"
#include "exercises/QAndACardChoice.h"
#include "exercises/QAndACardUI.h"
#include "framework/sound/SoundMgr.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/effects/CircleEffect.h"
#include "world/video/VideoMgr.h"

QAndACardView::QAndACardView(QAndACardUI* view) : m_view(view) {
  m_card = std::make_unique<QAndACard>(m_view);
  m_choice = std::make_unique<QAndACardChoice>(m_view);
  auto* ui = m_view->UI_QAndACard;
  if (ui && ui->VoiceWare) {
    ui->VoiceWare->onAddedToStage().add(gui::EventHandler::bind(this, &QAndACardView::OnVoiceWareAdded));
    ui->VoiceWare->onRemovedFromStage().add(gui::EventHandler::bind(this, &QAndACardView::OnVoiceWareRemoved));
  }
  if (ui && ui->c1) ui->c1->setSelectedPage("默认");
}

QAndACardView::~QAndACardView() = default;

void QAndACardView::update() {
  QAndACardModel* m = model();
  auto* ui = m_view->UI_QAndACard;
  // Value first, then maximum, unclamped, as the other life bars do.
  if (ui && ui->Life) {
    ui->Life->setValue(m->CurrentLife);
    ui->Life->setMax(m->TotalLife);
  }
  core::Log::info(core::format("avatar life {0}  {1}", m->CurrentLife, m->TotalLife));
}

void QAndACardView::destroy() {
  if (m_card) m_card->destroy();
  if (m_choice) m_choice->destroy();
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &QAndACardView::OnSoundVolume));
  m_hub.reset();
  VideoMgr::Instance().IsMuteAudio(false);
  SoundMgr::Instance().BackGroundVolumeDefault();
}

void QAndACardView::OnVoiceWareAdded(gui::EventContext&) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  auto listener = core::Handler<float>::bind(this, &QAndACardView::OnSoundVolume);
  // A second add without a removal between must not register the listener twice, or one volume
  // event would start two ripples.
  if (!hub.SoundVolume.contains(listener)) hub.SoundVolume.add(listener);
  m_hub = &hub;
}

void QAndACardView::OnVoiceWareRemoved(gui::EventContext&) {
  // The hub may already be gone (the run ends): then so is the listener.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &QAndACardView::OnSoundVolume));
  m_hub.reset();
}

void QAndACardView::OnSoundVolume(float volume) {
  const float size = volume * 1000.0f;
  // A volume of 0.06 gives a size of 60 and a ripple, 0.04 gives 40 and none. Written as a
  // negation, the test also turns away NaN.
  if (!(size > 50.0f)) return;
  auto* ui = m_view->UI_QAndACard;
  if (!ui || !ui->VoiceWare) return;
  gui::UIObject* voice = ui->VoiceWare;
  glm::vec2 at{voice->x(), voice->y()};
  // x and y are relative to the parent, so they go through global coordinates into the root's
  // before the ripple is placed.
  if (gui::UIObject* parent = voice->parent()) at = gui::UIRoot::inst().globalToLocal(parent->localToGlobal(at));
  CircleEffect::Create(at, size, volume);
}
