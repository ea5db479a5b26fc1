#pragma once
// The host on a desktop, where there is no Android: it knows the app's own
// package name and version code when it is given them, and answers every
// other call with no value after a warning "[Host] no Android host for
// {target.method}". Arguments are never logged (some are keys or secrets).

#include <string>

#include "platform/host/AndroidHost.h"

namespace host {

class DesktopHost : public AndroidHost {
 public:
  explicit DesktopHost(std::string packageName = {}, int versionCode = 0);

  HostValue invoke(const HostCall& call) override;

 private:
  std::string m_packageName;
  int m_versionCode;
};

}  // namespace host
