/*
 * Holds the shared command of the wheel's group and fills the group's model with the card to play.
 */
#include "world/compass/CompassCmd.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/Statics.h"

CompassCmd& CompassCmd::inst() {
  static std::unique_ptr<CompassCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<CompassCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void CompassCmd::SetEnLevelVoCmd(ContentRef<MapNode> CurrentCard, ContentRef<MapNodeContentTurntable> card,
                                 int count) {
  CompassModel* m = model();
  m->CurrentCard = std::move(CurrentCard);
  m->CurrentCardContent = std::move(card);
  // A stored score of 5 counts as 3, so the spins left, TotalCount less PlayedCount, do not go
  // below zero.
  m->PlayedCount = std::min(TotalCount, count);
  refresh();
}
