#pragma once
// What the game asks of the Android host application: static methods of
// the host's classes, and the few facts and actions of the device that the
// game needs (its activity and context, the app's package name and version
// code, the installed packages, opening another app or a link, the soft
// keyboard).
// Every operation goes through invoke(), so a host implements one function
// and a scripted host sees every call in order. Replies that the host sends
// later arrive through HostMessages.
//
// The current host is a DesktopHost (which serves what it can and logs the
// rest) until another is installed; it goes back to that with the other
// statics. A failing operation throws HostError: callers catch and log it.
// Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostValue.h"

namespace host {

/// An action for another app: what to do, on which address, in which app ("" lets the device choose).
struct HostIntent {
  std::string action;          // "android.intent.action.VIEW"
  std::string data;            // "market://details?id=..."
  std::string package;         // "com.example.store"
};

class AndroidHost {
 public:
  virtual ~AndroidHost() = default;

  /// Runs one host operation and returns its value (none for a method without one); throws HostError.
  virtual HostValue invoke(const HostCall& call) = 0;

  // Host classes
  void findClass(const std::string& className);                  // {className}.findClass; throws when missing
  void callStatic(const std::string& className, const std::string& method, std::vector<HostValue> args = {});

  // The app on the device
  HostObject currentActivity();                                  // player.currentActivity
  HostObject applicationContext(const HostObject& activity);     // {activity}.getApplicationContext
  std::string packageName(const HostObject& context);            // {context}.getPackageName: the app's own id
  int versionCode(const std::string& packageName);               // packageManager.getPackageInfo(name, 0) -> its versionCode
  std::vector<std::string> installedPackages();                  // packageManager.getInstalledPackages(0) -> package names
  void startActivity(const HostObject& activity, const HostIntent& intent);   // {activity}.startActivity(action, data, package)
  int softKeyboardHeight();                                      // activity.softKeyboardHeight: pixels, 0 when hidden
  /// application.openURL(url): the device hands the link to the app that takes it ("tel:" the dialler).
  /// The link is an argument, so the desktop host never logs it (it may hold a phone number).
  void openURL(const std::string& url);

  static AndroidHost& current();                                 // the installed host (a DesktopHost by default)
  static AndroidHost& install(std::unique_ptr<AndroidHost> host);   // the current host from now on
  template <class T>
  static T& install(std::unique_ptr<T> host) {
    T& ref = *host;
    install(std::unique_ptr<AndroidHost>(std::move(host)));
    return ref;
  }
};

}  // namespace host
