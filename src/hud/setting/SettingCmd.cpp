/*
 * Makes the command on first use, with its reset registered once, and keeps the version check's
 * outcome in the group's model, where each call overwrites the former flag and record.
 */
#include "hud/setting/SettingCmd.h"

#include <memory>

#include "platform/core/Statics.h"

SettingCmd& SettingCmd::inst() {
  static std::unique_ptr<SettingCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<SettingCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void SettingCmd::SetVersionUpdate(bool IsNewVersion, const Vesk::API::GetVersionResponseData& versionResponseData) {
  SettingModel* m = model();
  m->IsNewVersion = IsNewVersion;
  m->VersionResponseData = versionResponseData;
}
