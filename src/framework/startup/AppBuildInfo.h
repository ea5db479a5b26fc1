#pragma once
// What this build says about itself, set when it is configured: the
// version name (the project's version, "1.0.0"), the version code that the
// published version is compared with, and the app's own package name. On
// a phone the host answers the installed package and code; on the desktop
// the app hands these to its DesktopHost so that the same questions get
// the build's answers.

#include <memory>
#include <string>

#include "platform/host/DesktopHost.h"

class AppBuildInfo {
 public:
  static std::string versionName();                        // "a.b.c"
  static int versionCode();
  static std::string identifier();                         // the app's package name
  static std::unique_ptr<host::DesktopHost> desktopHost(); // a host answering the two above
};
