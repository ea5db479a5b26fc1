/*
 * Holds the warm-up's single command instance and puts the card and sentence into the shared model
 * before asking for a redraw.
 */
#include "exercises/SentenceFollowReadCmd.h"

#include <memory>
#include <utility>

#include "platform/core/Statics.h"

SentenceFollowReadCmd& SentenceFollowReadCmd::inst() {
  static std::unique_ptr<SentenceFollowReadCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<SentenceFollowReadCmd>();
    // The reset destroys the instance, so a reference kept across it dangles.
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void SentenceFollowReadCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<PhraseData> vo) {
  SentenceFollowReadModel* m = model();
  m->CurrentCard = std::move(card);
  m->CurrentSentence = std::move(vo);
  refresh();
}
