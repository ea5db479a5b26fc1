/*
 * Keeps one command, made on demand, and passes the chosen gift through it into the group's model.
 */
#include "hud/gift/GiftGetCmd.h"

#include <memory>
#include <utility>

#include "platform/core/Statics.h"

GiftGetCmd& GiftGetCmd::inst() {
  static std::unique_ptr<GiftGetCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<GiftGetCmd>();
    // After a reset the pointer is empty and the next inst() makes a new command, so references to
    // the old one must not be kept.
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void GiftGetCmd::SetGift(Vesk::API::GiftVo myGiftVo, int cost, ContentRef<MapNode> mapNode) {
  GiftGetCmd& cmd = inst();
  GiftGetModel* model = cmd.model();
  model->MyGiftVo = std::move(myGiftVo);
  model->Cost = cost;
  model->MapNode = std::move(mapNode);
  cmd.refresh();
}
