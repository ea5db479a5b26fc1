/*
 * Answers for the package name and version code it was constructed with, if that name is not
 * empty, and logs other calls without throwing.
 */
#include "platform/host/DesktopHost.h"

#include <utility>

#include "platform/core/Log.h"

namespace host {

DesktopHost::DesktopHost(std::string packageName, int versionCode)
    : m_packageName(std::move(packageName)), m_versionCode(versionCode) {}

HostValue DesktopHost::invoke(const HostCall& call) {
  if (!m_packageName.empty()) {
    if (call.method == "getPackageName") return m_packageName;
    // A question about a different package falls through to the warning below.
    if (call.target == "packageManager" && call.method == "getPackageInfo" && !call.args.empty() &&
        call.args[0] == HostValue(m_packageName))
      return m_versionCode;
  }
  core::Log::warning("[Host] no Android host for " + call.name());
  return {};
}

}  // namespace host
