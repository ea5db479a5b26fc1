/*
 * Asks the server for the published version, compares it with the installed build and either lets
 * start-up go on or shows the update popup. GetVersionFromServer() ties the two reply handlers to
 * the request, and the success handler makes the decision. The start-up callback sits in a shared
 * Once, which the popup's close handler can hold without holding the check itself. Paths that end
 * in an error line leave that callback uncalled.
 */
#include "server/version/StartupVersionCheck.h"

#include <cctype>
#include <limits>
#include <utility>
#include <vector>

#include "framework/utils/ClampedCast.h"
#include "hud/setting/SettingCmd.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/host/AndroidHost.h"
#include "server/version/VersionPopup.h"

using Vesk::API::GetVersionRequest;
using Vesk::API::GetVersionResponse;
using Vesk::API::GetVersionResponseData;

// The flag is set before the call, so a callback that leads back here returns at once. An empty
// callback still counts as done.
void StartupVersionCheck::Once::run() {
  if (done) return;
  done = true;
  if (complete) complete();
}

StartupVersionCheck::StartupVersionCheck(std::string versionName, Complete startupComplete)
    : m_versionName(std::move(versionName)), m_once(std::make_shared<Once>()) {
  m_once->complete = std::move(startupComplete);
}

std::shared_ptr<StartupVersionCheck> StartupVersionCheck::Create(std::string versionName, Complete startupComplete) {
  return std::shared_ptr<StartupVersionCheck>(new StartupVersionCheck(std::move(versionName), std::move(startupComplete)));
}

void StartupVersionCheck::GetVersionFromServer() {
  auto request = std::make_shared<GetVersionRequest>();
  // Bound through a shared_ptr: held weakly, skipped once start-up let the check go.
  auto self = shared_from_this();
  request->OnConnectSuccessed.add(
      core::Handler<const GetVersionResponse&>::bind(self, &StartupVersionCheck::OnConnectGetVersionSuccessed));
  request->OnConnectFailed.add(
      core::Handler<int, const std::string&>::bind(self, &StartupVersionCheck::OnConnectGetVersionFailed));
  // Sent last, so both handlers are in place before an outcome can arrive.
  request->Connect();
}

void StartupVersionCheck::OnConnectGetVersionSuccessed(const GetVersionResponse& response) {
  // A reply without its record tells nothing about the published version:
  // it fails like any other unusable reply instead of passing for "none".
  if (response.code != 200 || !response.data) {
    core::Log::error(core::format("[ConnectSuccessed] GetVersion Unknown Error, Code {0}", response.code));
    return;
  }
  const GetVersionResponseData& data = *response.data;
  // Handled before the host is asked for the installed version, so a host error cannot hold up
  // start-up when nothing is published.
  if (data.version == 0) {
    core::Log::info("none online version");
    m_once->run();
    return;
  }
  int installed = 0;
  try {
    installed = GetVersionCode();
  } catch (const host::HostError& e) {
    core::Log::error(core::format("[GetVersionCode] {0}", e.what()));
    return;
  }
  const int online = OnlineVersionCode(data.version);
  // Equal counts as newest: 102003 online against 102003 installed goes on, while 102004 online
  // leads to the popup.
  const bool isNewest = online <= installed;
  SettingCmd::inst().SetVersionUpdate(isNewest, data);
  core::Log::info(core::format("appVersionCode: {0}, onlineVersionCode: {1}, isNewestVersion: {2}, version: {3}",
                               installed, online, isNewest, m_versionName));
  if (isNewest) {
    m_once->run();
    return;
  }
  // Closing an optional update lets start-up go on; a forced one never closes.
  VersionPopup::Closed onClosed;
  // Captures the Once and not this, so closing the popup still works after the check has been
  // released. For other update types the handler stays empty.
  if (data.update_type == 2) onClosed = [once = m_once] { once->run(); };
  VersionPopup::Show(data, std::move(onClosed));
  core::Log::info(core::format("version: {0},download_url: {1},change_log: {2},update_type: {3},id: {4},platform: {5}",
                               data.version, data.download_url, data.change_log, data.update_type, data.id,
                               data.platform));
}

void StartupVersionCheck::OnConnectGetVersionFailed(int code, const std::string& msg) {
  core::Log::error(core::format("[ConnectFailed] code {0}, msg {1}", code, msg));
}

int StartupVersionCheck::GetVersionCode() {
  host::AndroidHost& device = host::AndroidHost::current();
  // The activity is a context of the app: its package name is the app's own.
  return device.versionCode(device.packageName(device.currentActivity()));
}

// Joins the padded parts and reads them as one number: "1.2.3" becomes "1" + "02" + "003", which
// is 102003. Because of the fixed widths, a higher version always gives a higher code.
int StartupVersionCheck::GetBundleVersionCode(const std::string& versionName) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    auto dot = versionName.find('.', start);
    // The last part has no dot after it, so it takes the rest of the string and ends the loop. An
    // empty name gives one empty part and fails the count below.
    parts.push_back(versionName.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // These size limits must come before the padding: the widths are subtracted as unsigned numbers,
  // and a longer part would wrap round to a huge count of zeros.
  if (parts.size() != 3 || parts[0].size() != 1 || parts[1].size() > 2 || parts[2].size() > 3) return 0;
  const std::string digits = parts[0] + std::string(2 - parts[1].size(), '0') + parts[1] +
                             std::string(3 - parts[2].size(), '0') + parts[2];
  // At most six digits: no overflow. Signs and blanks are not a version.
  int value = 0;
  for (char c : digits) {
    // The cast matters because isdigit is undefined for negative char values, which bytes outside
    // ASCII can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A plain cast of a double outside the int range is undefined behaviour, hence the clamp: 3e9
// gives 2147483647.
int StartupVersionCheck::OnlineVersionCode(double version) {
  return ClampedCast<int>(version);
}
