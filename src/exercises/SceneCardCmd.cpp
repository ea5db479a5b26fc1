#include "exercises/SceneCardCmd.h"

#include <memory>

#include "exercises/StandInRecordText.h"
#include "platform/core/Statics.h"

SceneCardCmd& SceneCardCmd::inst() {
  static std::unique_ptr<SceneCardCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<SceneCardCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void SceneCardCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<CoursewareData> courseware) {
  calls.add("SetEnLevelVoCmd", StandInCardText(card), StandInRecordText(courseware));
}
