#pragma once
// The version check of start-up: asks the server for the newest published
// build and decides how start-up goes on. Start-up owns one check and keeps
// it while the reply is awaited (the request's handlers hold it weakly):
//
//   m_versionCheck = StartupVersionCheck::Create(versionName, [weak] { ... StartupComplete ... });
//   m_versionCheck->GetVersionFromServer();
//
// Outcomes, all on the main thread in a later frame:
//   code 200, version 0          "none online version", then startupComplete
//   code 200, online <= installed the settings module is told; startupComplete
//   code 200, online > installed  the settings module is told; the update popup;
//                                 closing an optional update runs startupComplete
//   code 200 without data, another code, a transport failure, an unreadable
//                                 installed version: an error line; start-up stops
// The online version is clamped to the int range, then cut toward zero.
// startupComplete runs at most once per check.

#include <functional>
#include <memory>
#include <string>

#include "server/api/catalogue/GetVersionRequest.h"

class StartupVersionCheck : public std::enable_shared_from_this<StartupVersionCheck> {
 public:
  using Complete = std::function<void()>;

  /// A check for the build named `versionName` ("1.2.3"); `startupComplete` is how start-up goes on.
  static std::shared_ptr<StartupVersionCheck> Create(std::string versionName, Complete startupComplete);

  void GetVersionFromServer();                                      // sends the request; returns at once
  void OnConnectGetVersionSuccessed(const Vesk::API::GetVersionResponse& response);
  void OnConnectGetVersionFailed(int code, const std::string& msg);

  /// The installed build's version code, asked of the host for the app's own package; throws host::HostError.
  static int GetVersionCode();
  /// "a.b.c" (a one character, b at most two, c at most three, digits) as a, b padded to 2, c to 3: "1.2.3" -> 102003; else 0.
  static int GetBundleVersionCode(const std::string& versionName);
  int GetBundleVersionCode() const { return GetBundleVersionCode(m_versionName); }
  /// The online version as an int: cut toward zero (12.7 -> 12), held to the int range; NaN gives 0.
  static int OnlineVersionCode(double version);

  const std::string& versionName() const { return m_versionName; }
  bool completed() const { return m_once->done; }                   // startupComplete has run

 private:
  struct Once {
    Complete complete;
    bool done = false;
    void run();
  };

  StartupVersionCheck(std::string versionName, Complete startupComplete);

  std::string m_versionName;
  std::shared_ptr<Once> m_once;
};
