/*
 * Connects the warm-up window to its attempts object, which calls back here for widgets, reference
 * text, sound and recording. The word is read from the model afresh on each call, so a changed
 * word shows up at the next update. Recording runs from StartRecording to EndRecording, whose
 * answer stores the score and passes the result to the attempts. The controller handler added in
 * the constructor is taken off in destroy.
 */
#include "exercises/WordFollowReadView.h"

#include <string>

#include "exercises/WordCardTopicCmd.h"
#include "exercises/WordFollowReadUI.h"
#include "framework/module/ModulesManager.h"
#include "platform/core/Log.h"
#include "server/api/AppConfig.h"
#include "speech/BaiDuVoiceMgr.h"

WordFollowReadView::WordFollowReadView(WordFollowReadUI* view) : m_view(view) {
  m_attempts = std::make_unique<FollowReadAttempts>(this, kFirstTime);
  if (auto* ui = m_view->UI_WordFollowRead; ui && ui->SoundWareCtrl)
    ui->SoundWareCtrl->onChanged().add(gui::EventHandler::bind(this, &WordFollowReadView::OnSoundWareChanged));
  // Opened only once m_attempts is set, because a Redraw ends in update, which uses m_attempts.
  m_attempts->Open();
}

WordFollowReadView::~WordFollowReadView() = default;

FollowReadWidgets WordFollowReadView::Widgets() { return FollowReadWidgets::Of(m_view->UI_WordFollowRead); }

std::string WordFollowReadView::ReferenceText() {
  auto word = model()->Word();
  return word ? word->en : std::string();
}

std::string WordFollowReadView::Audio() {
  auto word = model()->Word();
  return word ? word->audio : std::string();
}

// Without a card nothing is drawn, not even the lamps. Without a word the old texts stay and only
// the lamps are refreshed.
void WordFollowReadView::update() {
  auto* ui = m_view->UI_WordFollowRead;
  ViewCom::UI_DanCiChuang* card = ui ? ui->Card : nullptr;
  if (!card) return;
  if (auto word = model()->Word()) {
    for (gui::UIText* en : {card->EN, card->EN1})
      if (en) en->setText(word->en);
    for (gui::UIText* ch : {card->CN, card->CN1})
      if (ch) ch->setText(word->ch);
    // A word without an icon only switches the page; the loader keeps its earlier address.
    if (word->icon.empty()) {
      if (card->XianShiShunXu) card->XianShiShunXu->setSelectedPage("无图");
    } else {
      if (card->XianShiShunXu) card->XianShiShunXu->setSelectedPage("有图");
      if (card->Loader) card->Loader->setUrl(AppConfig::ASSET_ROOT_PATH() + word->icon);
    }
  }
  m_attempts->ShowLamps(card);
}

void WordFollowReadView::destroy() {
  if (auto* ui = m_view->UI_WordFollowRead; ui && ui->SoundWareCtrl)
    ui->SoundWareCtrl->onChanged().remove(gui::EventHandler::bind(this, &WordFollowReadView::OnSoundWareChanged));
  m_attempts->Destroy();
}

void WordFollowReadView::StartRecording() {
  BaiDuVoiceMgr::Instance().StartSpeech(ISEType::sentence, ReferenceText(), true);
}

void WordFollowReadView::EndRecording() {
  // The answer may come after the view is gone, so the callback holds a weak reference and drops a
  // late one.
  core::WeakRef<WordFollowReadView> self(this);
  BaiDuVoiceMgr::Instance().StopSpeech(
      [self](bool passed, float score, std::string) {
        WordFollowReadView* view = self.get();
        if (!view) return;
        view->m_score = score;
        // Only pass or fail counts here: the recognised text is ignored, and a failed attempt is
        // passed on as an empty string.
        view->m_attempts->OnComplete(passed ? FollowReadAttempts::kRightText : "");
      },
      ISEType::word, ReferenceText());
}

void WordFollowReadView::HandOver() {
  WordFollowReadModel* m = model();
  WordCardTopicCmd::inst().SetEnLevelVoCmd(m->CurrentCard, m->CurrentWord);
}

void WordFollowReadView::CloseWindow() { ModulesManager::instence().close<WordFollowReadUI>(true); }

void WordFollowReadView::OnSoundWareChanged(gui::EventContext&) {
  gui::Controller* ctrl = m_view->UI_WordFollowRead ? m_view->UI_WordFollowRead->SoundWareCtrl : nullptr;
  if (ctrl) core::Log::info(ctrl->selectedPage() + "---" + std::to_string(ctrl->previousIndex()));
}
