#include "exercises/RolePlayCmd.h"

#include <memory>

#include "exercises/StandInRecordText.h"
#include "platform/core/Statics.h"

RolePlayCmd& RolePlayCmd::inst() {
  static std::unique_ptr<RolePlayCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<RolePlayCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void RolePlayCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<CoursewareData> courseware) {
  calls.add("SetEnLevelVoCmd", StandInCardText(card), StandInRecordText(courseware));
}
