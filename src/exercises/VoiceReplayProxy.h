#pragma once
// The voice replay's group: its command (for the whole run), the window's
// view and, where a scene component joins, its mono proxy share it, and
// through it the model with the card being replayed and its stored
// utterances, so one refresh redraws the window in the next frame.

#include "exercises/VoiceReplayModel.h"
#include "framework/proxy/MonoProxy.h"
#include "framework/proxy/Proxy.h"

class VoiceReplayProxy : public Proxy {
 public:
  VoiceReplayModel* model() { return getModel<VoiceReplayModel>(); }   // made on first use

 protected:
  explicit VoiceReplayProxy(bool isView) : Proxy("VoiceReplayProxy", isView) {}
};

/// A scene component's member of the group: forwards the redraw and the destruction to its component and
/// hands it the model. Nothing in the game makes one yet.
class VoiceReplayMonoProxy : public MonoProxy<VoiceReplayProxy> {
 public:
  using MonoProxy::MonoProxy;
};
