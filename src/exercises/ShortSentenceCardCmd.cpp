/*
 * Takes calls from the rest of the game to the short-sentence card by two routes: state is written
 * to the model, and direct actions go to a view that openView finds. The model is written before
 * the view is called, so the view starts from the new data, and data set while the window is
 * closed is still there later.
 */
#include "exercises/ShortSentenceCardCmd.h"

#include <memory>
#include <utility>

#include "exercises/ShortSentenceCardFollowRead.h"
#include "exercises/ShortSentenceCardReadSelf.h"
#include "exercises/ShortSentenceCardUI.h"
#include "exercises/ShortSentenceCardView.h"
#include "framework/sound/SoundService.h"
#include "platform/core/Statics.h"
#include "world/mascot/InervalAnimation2DMgr.h"

namespace {

/// The group's view of class T while its window is open; null otherwise (a closed window keeps its views).
template <class T>
T* openView() {
  T* view = ShortSentenceCardCmd::inst().getSource<T>();
  return view && view->m_view && view->m_view->isOpen() ? view : nullptr;
}

}  // namespace

ShortSentenceCardCmd& ShortSentenceCardCmd::inst() {
  static std::unique_ptr<ShortSentenceCardCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<ShortSentenceCardCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

// No refresh is needed: the card's texts come from CardDataBase, which the Init methods set.
void ShortSentenceCardCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<PhraseData> vo) {
  ShortSentenceCardModel* m = model();
  m->CurrentCard = std::move(card);
  m->CurrentSentence = std::move(vo);
}

void ShortSentenceCardCmd::FollowReadInit(ContentRef<PhraseData> cardDataBase) {
  model()->CardDataBase = std::move(cardDataBase);
  if (auto* view = openView<ShortSentenceCardFollowRead>()) view->FollowReadInit();
  refresh();
}

void ShortSentenceCardCmd::ReadSelfInit(ContentRef<PhraseData> cardDataBase) {
  model()->CardDataBase = std::move(cardDataBase);
  // Reading alone and translation share this view class; the Init called on it makes the
  // difference.
  if (auto* view = openView<ShortSentenceCardReadSelf>()) view->DirectReadInit();
  refresh();
}

void ShortSentenceCardCmd::TranslationInit(ContentRef<PhraseData> cardDataBase) {
  model()->CardDataBase = std::move(cardDataBase);
  if (auto* view = openView<ShortSentenceCardReadSelf>()) view->TranslationInit();
  refresh();
}

void ShortSentenceCardCmd::SetCounter(int counter) {
  model()->Counter = counter;
  refresh();
}

// life is the value left, not the amount to take off: (80, 100) sets the bar to 80 of 100. Neither
// number is clamped here.
void ShortSentenceCardCmd::SetDecreaseLife(float life, float totalLife) {
  ShortSentenceCardModel* m = model();
  m->CurrentLife = life;
  m->TotalLife = totalLife;
  refresh();
}

void ShortSentenceCardCmd::EnableSpeech() {
  // Nothing is kept in the model, so a call made while the window is closed has no effect when it
  // opens later.
  if (auto* view = openView<ShortSentenceCardView>()) view->EnableSpeech();
}

void ShortSentenceCardCmd::SetRefAnswer(std::string Answer) {
  model()->refAnswer = Answer;
  if (auto* view = openView<ShortSentenceCardView>()) view->SetRefAnswer(Answer);
}

void ShortSentenceCardCmd::SetNormal() {
  if (auto* view = openView<ShortSentenceCardView>()) view->SetNormal();
}

void ShortSentenceCardCmd::ShowOrHidePopup(bool boo, glm::vec3 iconPosition3D) {
  if (auto* view = openView<ShortSentenceCardView>()) view->ShowOrHidePopup(boo, iconPosition3D);
  if (boo)
    InervalAnimation2DMgr::Instance().Stop();
  else
    SoundService::Instance().stop();
}

void ShortSentenceCardCmd::PlaySoundProgress(float) {}
