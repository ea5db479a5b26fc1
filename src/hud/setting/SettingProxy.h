#pragma once
// The settings group, as far as start-up needs it now: the model keeps the
// result of the version check for the settings page, and the command
// receives it. The settings page itself comes with the settings module.

#include <optional>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetVersionRequest.h"

class SettingModel : public IModel {
 public:
  bool IsNewVersion = true;                                              // the installed build is the newest
  std::optional<Vesk::API::GetVersionResponseData> VersionResponseData;  // the server's record, once checked
  float CacheSize = 0;                                                   // local cache in megabytes
};

class SettingProxy : public Proxy {
 public:
  SettingModel* model() { return getModel<SettingModel>(); }

 protected:
  explicit SettingProxy(bool isView) : Proxy("SettingProxy", isView) {}
};
