/*
 * Builds the command on the first call to inst() and registers a reset once; after a reset the
 * next call builds a new one.
 */
#include "hud/portrait/MinePortraitCmd.h"

#include <memory>

#include "platform/core/Statics.h"

MinePortraitCmd& MinePortraitCmd::inst() {
  static std::unique_ptr<MinePortraitCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<MinePortraitCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
