#pragma once
// The settings command: start-up hands it the outcome of the version check.

#include "hud/setting/SettingProxy.h"

class SettingCmd : public SettingProxy {
 public:
  SettingCmd() : SettingProxy(false) {}
  static SettingCmd& inst();                           // made on first use

  /// Keeps the flag and the record for the settings page; redraws nothing.
  void SetVersionUpdate(bool IsNewVersion, const Vesk::API::GetVersionResponseData& versionResponseData);
  void execute() { refresh(); }                        // the group redraws in the next frame
};
