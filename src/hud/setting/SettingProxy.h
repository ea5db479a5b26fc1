#pragma once
// The settings group: the command, the page's view and the model. The
// model keeps the result of the start-up version check for the page and
// the size of the data folder; it lives for the whole run.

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
