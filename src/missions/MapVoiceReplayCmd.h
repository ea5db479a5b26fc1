#pragma once
// The replay map's command: the redraw request of the open replay map. One
// instance (inst) for the run.

#include "missions/MapVoiceReplayProxy.h"

class MapVoiceReplayCmd : public MapVoiceReplayProxy {
 public:
  MapVoiceReplayCmd() : MapVoiceReplayProxy(false) {}
  static MapVoiceReplayCmd& inst();                    // made on first use, reset with the statics

  void execute() { refresh(); }                        // redraw request
};
