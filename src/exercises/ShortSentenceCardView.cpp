/*
 * Draws the shared model on the card window and drives what the model does not hold: the popup
 * transitions, the mask over the card and the volume ripples. update repaints texts, badge and
 * life bar on each refresh, while the mask and the card's position are set directly by the popup
 * and sound methods. Both timers reach the view through weak references, and a new run of either
 * first cancels the one before. The volume listener follows the stage events of "VoiceWare", with
 * m_hub remembering where it was added.
 */
#include "exercises/ShortSentenceCardView.h"

#include <algorithm>
#include <string>

#include "exercises/ShortSentenceCardFollowRead.h"
#include "exercises/ShortSentenceCardReadSelf.h"
#include "exercises/ShortSentenceCardUI.h"
#include "framework/sound/SoundMgr.h"
#include "framework/utils/UtilsWorldUI.h"
#include "platform/core/Handler.h"
#include "platform/gui/UIRoot.h"
#include "speech/BaiDuVoiceMgr.h"
#include "world/effects/CircleEffect.h"

namespace {

constexpr float kPopupOpenDelay = 0.2f;   // a hide sooner than this never opens the bubble

// Gives null when any link from the window down to the card is missing, so callers have one
// pointer to test. It is looked up on each call because the window can replace its component.
ViewCom::UI_DuanJuKamc* faceOf(ShortSentenceCardUI* window) {
  auto* ui = window ? window->UI_ShortSentenceCard : nullptr;
  return ui && ui->SentenceCard ? ui->SentenceCard->Card : nullptr;
}

}  // namespace

// The window must not be null, and its component must already be set: the page, the mask and the
// stage hooks are all applied here, once.
ShortSentenceCardView::ShortSentenceCardView(ShortSentenceCardUI* view) : m_view(view) {
  auto* ui = m_view->UI_ShortSentenceCard;
  if (ui && ui->c1) ui->c1->setSelectedPage("默认");
  SetMaskWidth(0);
  if (ui && ui->VoiceWare) {
    ui->VoiceWare->onAddedToStage().add(gui::EventHandler::bind(this, &ShortSentenceCardView::OnVoiceWareAdded));
    ui->VoiceWare->onRemovedFromStage().add(
        gui::EventHandler::bind(this, &ShortSentenceCardView::OnVoiceWareRemoved));
  }
  m_followRead = std::make_unique<ShortSentenceCardFollowRead>(m_view);
  m_readSelf = std::make_unique<ShortSentenceCardReadSelf>(m_view);
}

// Defined here, where both variant classes are complete; the header only declares them, and
// unique_ptr cannot delete an incomplete type.
ShortSentenceCardView::~ShortSentenceCardView() = default;

void ShortSentenceCardView::update() {
  auto* ui = m_view->UI_ShortSentenceCard;
  if (!ui) return;
  ShortSentenceCardModel* m = model();
  if (auto* holder = ui->SentenceCard) {
    if (holder->c1) holder->c1->setSelectedIndex(m->Counter > 0 ? 1 : 0);
    if (holder->CounterTxt) holder->CounterTxt->setText(std::to_string(m->Counter));
    // Without a game's sentence the card keeps what it shows.
    auto sentence = m->CardDataBase.lock();
    if (ViewCom::UI_DuanJuKamc* face = holder->Card; face && sentence) {
      // A stored answer takes the place of the English sentence. With refAnswer empty the sentence
      // shows, which is how clearing that string brings it back.
      if (face->Answer) face->Answer->setText(m->refAnswer.empty() ? sentence->en : m->refAnswer);
      if (face->CN) face->CN->setText(sentence->ch);
    }
  }
  // Value first, then maximum, unclamped, as the other life bars do.
  if (ui->Life) {
    ui->Life->setValue(m->CurrentLife);
    ui->Life->setMax(m->TotalLife);
  }
}

void ShortSentenceCardView::destroy() {
  ::Timer::Cancel(timer);
  ::Timer::Cancel(ShowOrHidePopupTimer);
  // The hub is reached through the weak reference, not Instance(), so teardown does not call on a
  // hub that has already gone.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &ShortSentenceCardView::OnSoundVolume));
  m_hub.reset();
  SoundMgr::Instance().BackGroundVolumeDefault();
}

// Sizes the mask from its container and keeps its height: 0.25 of a 400 wide MaskCom gives 100.
// The fraction is not clamped, so callers pass 0 to 1.
void ShortSentenceCardView::SetMaskWidth(float fraction) {
  ViewCom::UI_DuanJuKamc* face = faceOf(m_view);
  if (!face || !face->MaskCom || !face->MaskCom->Mask) return;
  gui::UIGraph* mask = face->MaskCom->Mask;
  mask->setSize(face->MaskCom->width() * fraction, mask->height());
}

void ShortSentenceCardView::EnableSpeech() {
  ViewCom::UI_DuanJuKamc* face = faceOf(m_view);
  if (face && face->MaskCom) face->MaskCom->setVisible(true);
  SetMaskWidth(1);
}

// Writes only the field, not the model. The next update with a live sentence overwrites it with
// refAnswer or the sentence.
void ShortSentenceCardView::SetRefAnswer(const std::string& answer) {
  ViewCom::UI_DuanJuKamc* face = faceOf(m_view);
  if (!face) return;
  if (face->c2) face->c2->setSelectedIndex(0);
  if (face->Answer) face->Answer->setText(answer);
}

void ShortSentenceCardView::SetNormal() {
  ViewCom::UI_DuanJuKamc* face = faceOf(m_view);
  if (face && face->c2) face->c2->setSelectedIndex(0);
}

// Both directions start by hiding and emptying the mask and cancelling a pending open. Hiding also
// cancels the sound progress, whose next tick would widen the mask again.
void ShortSentenceCardView::ShowOrHidePopup(bool boo, glm::vec3 iconPosition3D) {
  auto* ui = m_view->UI_ShortSentenceCard;
  ViewCom::UI_DuanJuKamc* face = faceOf(m_view);
  if (face && face->MaskCom) face->MaskCom->setVisible(false);
  SetMaskWidth(0);
  ::Timer::Cancel(ShowOrHidePopupTimer);
  if (boo) {
    // With a root 1080 high, a point at y 700 puts the card at 540, while one at 300 leaves it at
    // 300. The card's x is kept.
    const glm::vec2 at = Utils::Vector3ToUIPos(iconPosition3D, 0);
    // Low points would push the bubble off the scene's middle: it never sits below half the root.
    if (ui && ui->SentenceCard)
      ui->SentenceCard->setXY(ui->SentenceCard->x(), std::min(at.y, gui::UIRoot::inst().height() / 2));
    core::WeakRef<ShortSentenceCardView> self(this);
    ShowOrHidePopupTimer = ::Timer::Register(
        kPopupOpenDelay,
        [self] {
          ShortSentenceCardView* view = self.get();
          // The component is read again when the timer fires, since the one seen at the call may
          // have been replaced in the 0.2 s between.
          auto* card = view ? view->m_view->UI_ShortSentenceCard : nullptr;
          if (card && card->QiPaoDongHuaKai) card->QiPaoDongHuaKai->play();
        },
        m_view);
  } else {
    ::Timer::Cancel(timer);
    model()->refAnswer.clear();
    if (ui && ui->QiPaoDongHuaShou) ui->QiPaoDongHuaShou->play();
  }
  refresh();
}

// The mask follows the timer's ratio, so halfway through a 4 s sound it covers half the card's
// mask area. The end callback sets the full width whatever the last tick reported.
void ShortSentenceCardView::PlaySoundProgress(float time) {
  ::Timer::Cancel(timer);
  SetMaskWidth(0);
  core::WeakRef<ShortSentenceCardView> self(this);
  timer = ::Timer::Register(
      time,
      [self] {
        if (ShortSentenceCardView* view = self.get()) view->SetMaskWidth(1);
      },
      m_view, false,
      [self](float ratio) {
        if (ShortSentenceCardView* view = self.get()) view->SetMaskWidth(ratio);
      });
}

void ShortSentenceCardView::OnVoiceWareAdded(gui::EventContext&) {
  BaiDuVoiceMgr& hub = BaiDuVoiceMgr::Instance();
  auto listener = core::Handler<float>::bind(this, &ShortSentenceCardView::OnSoundVolume);
  // A second listener would draw two ripples for each report. The check, like removeAll, relies on
  // handlers bound to the same object and method comparing equal.
  if (!hub.SoundVolume.contains(listener)) hub.SoundVolume.add(listener);
  m_hub = &hub;
}

void ShortSentenceCardView::OnVoiceWareRemoved(gui::EventContext&) {
  // The hub may already be gone (the run ends): then so is the listener.
  if (BaiDuVoiceMgr* hub = m_hub.get())
    hub->SoundVolume.removeAll(core::Handler<float>::bind(this, &ShortSentenceCardView::OnSoundVolume));
  m_hub.reset();
}

void ShortSentenceCardView::OnSoundVolume(float volume) {
  // In float, as the hub reports it: 0.05 x 1000 is 50 exactly and starts nothing.
  const float size = volume * 1000.0f;
  // Written as a negated comparison so that a NaN volume is turned away too.
  if (!(size > 50.0f)) return;
  auto* ui = m_view->UI_ShortSentenceCard;
  if (!ui || !ui->VoiceWare) return;
  gui::UIObject* voice = ui->VoiceWare;
  // The position is in the parent's coordinates, so it goes through the stage's global ones to the
  // root's. Without a parent it is used as it is.
  glm::vec2 at{voice->x(), voice->y()};
  if (gui::UIObject* parent = voice->parent()) at = gui::UIRoot::inst().globalToLocal(parent->localToGlobal(at));
  CircleEffect::Create(at, size, volume);
}
