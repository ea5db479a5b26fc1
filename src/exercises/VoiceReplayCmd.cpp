/*
 * Keeps the run's single voice replay command and passes the card to the view through the model
 * they share.
 */
#include "exercises/VoiceReplayCmd.h"

#include <memory>
#include <utility>

#include "platform/core/Statics.h"

VoiceReplayCmd& VoiceReplayCmd::inst() {
  static std::unique_ptr<VoiceReplayCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<VoiceReplayCmd>();
    // The reset empties the pointer, so the next inst() builds a new command and references taken
    // earlier must not be used.
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void VoiceReplayCmd::SetData(ContentRef<MapNode> card) {
  model()->CurMapNodeVo = std::move(card);
  refresh();
}
