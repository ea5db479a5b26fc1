#include "world/compass/CompassCmd.h"

#include <memory>
#include <string>

#include "exercises/StandInRecordText.h"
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

void CompassCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<MapNodeContentTurntable> content, int count) {
  auto wheel = content.lock();
  calls.add("SetEnLevelVoCmd", StandInCardText(card), wheel ? wheel->tid : std::string("none"), count);
}
