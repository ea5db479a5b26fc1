/*
 * Builds the three variant views and hooks the window's content, then copies the shared model onto
 * it at each group refresh. Separately from that redraw, VoiceWare entering or leaving the stage
 * adds or removes the volume listener, whose reports become ripples. Handlers look the content up
 * through the window each time, so they tolerate its absence.
 */
#include "exercises/WordCardTopicView.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "exercises/WordCardDirectReadTopic.h"
#include "exercises/WordCardFillTopic.h"
#include "exercises/WordCardFollowReadTopic.h"
#include "exercises/WordCardTopicUI.h"
#include "framework/sound/SoundMgr.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/gui/UIRoot.h"
#include "server/api/AppConfig.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/effects/CircleEffect.h"
#include "world/video/VideoMgr.h"

namespace {

// Works byte by byte; the unsigned char parameter keeps bytes above 127 from reaching tolower as
// negative values, which would be undefined behaviour.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

WordCardTopicView::WordCardTopicView(WordCardTopicUI* view) : m_view(view) {
  // Made in this order, so the group redraws them in this order after this view.
  m_followRead = std::make_unique<WordCardFollowReadTopic>(m_view);
  m_fill = std::make_unique<WordCardFillTopic>(m_view);
  m_directRead = std::make_unique<WordCardDirectReadTopic>(m_view);
  // The variants are made before this check, so they join the group even when the window has no
  // content.
  auto* ui = m_view->UI_WordCardTopic;
  if (!ui) return;
  if (ui->VoiceWare) {
    ui->VoiceWare->onAddedToStage().add(gui::EventHandler::bind(this, &WordCardTopicView::OnVoiceWareAdded));
    ui->VoiceWare->onRemovedFromStage().add(gui::EventHandler::bind(this, &WordCardTopicView::OnVoiceWareRemoved));
  }
  if (ui->c1) {
    // Hooked before the page is chosen below, so a change made by that choice can be logged too.
    ui->c1->onChanged().add(gui::EventHandler::bind(this, &WordCardTopicView::OnPageChanged));
    ui->c1->setSelectedPage("默认");
  }
}

WordCardTopicView::~WordCardTopicView() = default;

void WordCardTopicView::update() {
  auto* ui = m_view->UI_WordCardTopic;
  if (!ui) return;
  WordCardTopicModel* m = model();
  // Translation and ability cards bring no word: the faces keep what they show.
  if (auto word = m->CurrentWord.lock()) {
    // Each level is checked on its own, so a missing card or child leaves out only its own part of
    // the redraw.
    ViewCom::UI_TianKongKamc* fill = ui->FillCard ? ui->FillCard->Card : nullptr;
    ViewCom::UI_GenDuKa2* read = ui->ReadCard ? ui->ReadCard->Card : nullptr;
    if (!word->icon.empty()) {
      const std::string url = AppConfig::ASSET_ROOT_PATH() + word->icon;
      if (fill && fill->Loader) fill->Loader->setUrl(url);
      if (read && read->Loader) read->Loader->setUrl(url);
    }
    if (fill && fill->CN) fill->CN->setText(word->ch);
    if (read) {
      if (read->EN) read->EN->setText(lowerCase(word->en));
      if (read->CN) read->CN->setText(word->ch);
      if (read->Ipa) read->Ipa->setText(word->ipa);
    }
  }
  // Value first, then maximum, unclamped, as the other life bars do.
  if (ui->Life) {
    ui->Life->setValue(m->CurrentLife);
    ui->Life->setMax(m->TotalLife);
  }
  core::Log::debug(core::format("avatar life {0}  {1}", m->CurrentLife, m->TotalLife));
}

// Covers a view destroyed while VoiceWare is still on the stage; after a normal removal m_hub is
// already empty and the first step does nothing.
void WordCardTopicView::destroy() {
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &WordCardTopicView::OnSoundVolume));
  m_hub.reset();
  VideoMgr::Instance().IsMuteAudio(false);
  SoundMgr::Instance().BackGroundVolumeDefault();
}

void WordCardTopicView::OnPageChanged(gui::EventContext&) {
  gui::Controller* c1 = m_view->UI_WordCardTopic ? m_view->UI_WordCardTopic->c1 : nullptr;
  if (!c1) return;
  core::Log::debug(
      core::format("selectedPage:{0}  previousPage:{1}", c1->selectedPage(), c1->pageNameAt(c1->previousIndex())));
}

void WordCardTopicView::OnVoiceWareAdded(gui::EventContext&) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  auto listener = core::Handler<float>::bind(this, &WordCardTopicView::OnSoundVolume);
  // Keeps a repeated stage event from adding the listener twice, which would start two ripples for
  // one volume report.
  if (!hub.SoundVolume.contains(listener)) hub.SoundVolume.add(listener);
  m_hub = &hub;
}

void WordCardTopicView::OnVoiceWareRemoved(gui::EventContext&) {
  // The hub may already be gone (the run ends): then so is the listener.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &WordCardTopicView::OnSoundVolume));
  m_hub.reset();
}

void WordCardTopicView::OnSoundVolume(float volume) {
  // In float, as the hub reports it: 0.05 x 1000 is 50 exactly and starts nothing.
  const float size = volume * 1000.0f;
  // Written as a negation so that a NaN volume is rejected too. A volume of 0.2 gives a size of
  // about 200 and passes; 0.03 gives about 30 and stops here.
  if (!(size > 50.0f)) return;
  auto* ui = m_view->UI_WordCardTopic;
  if (!ui || !ui->VoiceWare) return;
  gui::UIObject* voice = ui->VoiceWare;
  glm::vec2 at{voice->x(), voice->y()};
  // A child's x and y are in its parent's coordinates, so the parent does the conversion to the
  // stage and the root then maps the point into its own space. Without a parent the position is
  // used as it stands.
  if (gui::UIObject* parent = voice->parent()) at = gui::UIRoot::inst().globalToLocal(parent->localToGlobal(at));
  CircleEffect::Create(at, size, volume);
}
