/*
 * Makes the command on the first call and again after a reset, so a reference must not outlive
 * one.
 */
#include "missions/MapVoiceReplayCmd.h"

#include <memory>

#include "platform/core/Statics.h"

MapVoiceReplayCmd& MapVoiceReplayCmd::inst() {
  static std::unique_ptr<MapVoiceReplayCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<MapVoiceReplayCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}
