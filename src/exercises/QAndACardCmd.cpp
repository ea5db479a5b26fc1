#include "exercises/QAndACardCmd.h"

#include <memory>

#include "exercises/StandInRecordText.h"
#include "platform/core/Statics.h"

QAndACardCmd& QAndACardCmd::inst() {
  static std::unique_ptr<QAndACardCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<QAndACardCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void QAndACardCmd::SetDecreaseLife(float life, float totalLife) { calls.add("SetDecreaseLife", life, totalLife); }

void QAndACardCmd::SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> word) {
  calls.add("SetEnLevelVoCmd", StandInCardText(card), StandInRecordText(word));
}
