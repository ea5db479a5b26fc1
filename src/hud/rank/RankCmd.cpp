/*
 * Makes the command on first use and registers its reset once; a call after the reset makes a new
 * one.
 */
#include "hud/rank/RankCmd.h"

#include <memory>

#include "platform/core/Statics.h"

RankCmd& RankCmd::inst() {
  static std::unique_ptr<RankCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<RankCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
