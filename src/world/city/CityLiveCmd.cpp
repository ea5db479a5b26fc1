/*
 * Creates one shared command on first use and keeps the chosen grade in the group's model, asking
 * for a redraw after each change.
 */
#include "world/city/CityLiveCmd.h"

#include <memory>

#include "platform/core/Statics.h"

CityLiveCmd& CityLiveCmd::inst() {
  static std::unique_ptr<CityLiveCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<CityLiveCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void CityLiveCmd::SetGrade(int index) {
  model()->selectGrade = index;
  refresh();
}
