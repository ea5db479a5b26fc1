/*
 * Stores the card and word together before requesting one redraw, so the view never draws a new
 * card with the old word; the single instance is remade on demand after a statics reset.
 */
#include "exercises/WordFollowReadCmd.h"

#include <memory>
#include <utility>

#include "platform/core/Statics.h"

WordFollowReadCmd& WordFollowReadCmd::inst() {
  static std::unique_ptr<WordFollowReadCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<WordFollowReadCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void WordFollowReadCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> vo) {
  WordFollowReadModel* m = model();
  m->CurrentCard = std::move(card);
  m->CurrentWord = std::move(vo);
  refresh();
}
