#include "exercises/QuickGameCmd.h"

#include <memory>

#include "platform/core/Statics.h"

QuickGameCmd& QuickGameCmd::inst() {
  static std::unique_ptr<QuickGameCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<QuickGameCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void QuickGameCmd::SetCardTips(std::string en, std::string cn, glm::vec3 worldPoint, bool wordStyle) {
  calls.add("SetCardTips", en, cn, worldPoint.x, worldPoint.y, worldPoint.z, wordStyle);
}
