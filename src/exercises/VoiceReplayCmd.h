#pragma once
// The voice replay's command: how the replay course map hands the window
// the card to replay. One instance (inst) for the run. Both operations
// refresh the group, so the open window redraws in the next frame and a
// window opened later shows the card when it first updates.

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "exercises/VoiceReplayProxy.h"

class VoiceReplayCmd : public VoiceReplayProxy {
 public:
  VoiceReplayCmd() : VoiceReplayProxy(false) {}
  static VoiceReplayCmd& inst();          // made on first use, reset with the statics

  void SetData(ContentRef<MapNode> card); // the card to replay; refresh
  void execute() { refresh(); }           // redraw request
};
