#pragma once
// The replay map's group: its command (for the whole run) and the replay
// map window's view share it, and through it the model.

#include "framework/proxy/Proxy.h"
#include "missions/MapVoiceReplayModel.h"

class MapVoiceReplayProxy : public Proxy {
 public:
  MapVoiceReplayModel* model() { return getModel<MapVoiceReplayModel>(); }   // made on first use

 protected:
  explicit MapVoiceReplayProxy(bool isView) : Proxy("MapVoiceReplayProxy", isView) {}
};
