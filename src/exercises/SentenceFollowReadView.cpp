/*
 * Gives FollowReadAttempts what it asks of its host: widgets, the sentence's text and sound, the
 * start of a recording and the hand-over at the end. Text and sound are read from the model at
 * each call, and are empty once the sentence's record is gone.
 */
#include "exercises/SentenceFollowReadView.h"

#include <string>

#include "exercises/SentenceFollowReadUI.h"
#include "exercises/ShortSentenceCardCmd.h"
#include "framework/module/ModulesManager.h"
#include "speech/BaiDuVoiceMgr.h"

SentenceFollowReadView::SentenceFollowReadView(SentenceFollowReadUI* view) : m_view(view) {
  m_attempts = std::make_unique<FollowReadAttempts>(this, kFirstTime);
  // Opened only after m_attempts is set, because a Redraw reaches update(), which uses it.
  m_attempts->Open();
}

SentenceFollowReadView::~SentenceFollowReadView() = default;

FollowReadWidgets SentenceFollowReadView::Widgets() { return FollowReadWidgets::Of(m_view->UI_SentenceFollowRead); }

std::string SentenceFollowReadView::ReferenceText() {
  auto sentence = model()->Sentence();
  return sentence ? sentence->en : std::string();
}

std::string SentenceFollowReadView::Audio() {
  auto sentence = model()->Sentence();
  return sentence ? sentence->audio : std::string();
}

void SentenceFollowReadView::update() {
  auto* ui = m_view->UI_SentenceFollowRead;
  ViewCom::UI_DuanJuChuang* card = ui ? ui->Card : nullptr;
  if (!card) return;
  // Without a live sentence the texts stay as they were; the lamps are drawn either way.
  if (auto sentence = model()->Sentence()) {
    if (card->EN) card->EN->setText(sentence->en);
    if (card->CN) card->CN->setText(sentence->ch);
  }
  m_attempts->ShowLamps(card);
}

void SentenceFollowReadView::destroy() { m_attempts->Destroy(); }

void SentenceFollowReadView::StartRecording() {
  // Its task only says when recording has begun; nothing here waits for it.
  BaiDuVoiceMgr::Instance().StartSpeechNew(ISEType::sentence, ReferenceText(), true);
}

void SentenceFollowReadView::HandOver() {
  SentenceFollowReadModel* m = model();
  // Both references are passed as copies, so this model keeps its own.
  ShortSentenceCardCmd::inst().SetEnLevelVoCmd(m->CurrentCard, m->CurrentSentence);
}

// This destroys the window and with it this view, so no member may be used afterwards.
void SentenceFollowReadView::CloseWindow() { ModulesManager::instence().close<SentenceFollowReadUI>(true); }
