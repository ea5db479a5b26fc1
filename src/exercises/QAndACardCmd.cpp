/*
 * Routes calls from the rest of the game to the card in two ways. The two setters write the shared
 * model first and then ask for a redraw, so a view drawn later still finds the values. The
 * question calls store nothing: they hand their arguments to a variant view found in the group,
 * and without one the question is lost.
 */
#include "exercises/QAndACardCmd.h"

#include <memory>
#include <utility>

#include "exercises/QAndACard.h"
#include "exercises/QAndACardChoice.h"
#include "platform/core/Statics.h"

QAndACardCmd& QAndACardCmd::inst() {
  static std::unique_ptr<QAndACardCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<QAndACardCmd>();
    // The reset empties the pointer, so the next inst() makes a new command; a reference must not
    // be kept across it.
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void QAndACardCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> vo) {
  QAndACardModel* m = model();
  m->CurrentCard = std::move(card);
  m->CurrentWord = std::move(vo);
  refresh();
}

void QAndACardCmd::SetDecreaseLife(float life, float totalLife) {
  QAndACardModel* m = model();
  m->CurrentLife = life;
  m->TotalLife = totalLife;
  refresh();
}

void QAndACardCmd::QAInit(const std::string& question, ContentRef<WordData> cardDataBase) {
  if (QAndACard* view = getSource<QAndACard>()) view->QAInit(question, std::move(cardDataBase));
}

void QAndACardCmd::SpeechResult(bool boo) {
  if (QAndACard* view = getSource<QAndACard>()) view->SpeechResult(boo);
}

void QAndACardCmd::ChoiceInit(const std::string& question, ContentRef<WordData> cardDataBase,
                              const std::vector<ContentRef<WordData>>& cardDataBases) {
  if (QAndACardChoice* view = getSource<QAndACardChoice>()) view->ChoiceInit(question, std::move(cardDataBase), cardDataBases);
}
