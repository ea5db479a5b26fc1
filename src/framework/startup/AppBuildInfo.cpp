/*
 * Turns the build's compile-time settings into values. desktopHost() passes on the same identifier
 * and code that callers get here, so the two sources agree.
 */
#include "framework/startup/AppBuildInfo.h"

// Set by the build (src/framework/startup/CMakeLists.txt).
#ifndef GAME_VERSION_NAME
#error "GAME_VERSION_NAME is set by the build"
#endif

std::string AppBuildInfo::versionName() { return GAME_VERSION_NAME; }

int AppBuildInfo::versionCode() { return GAME_VERSION_CODE; }

std::string AppBuildInfo::identifier() { return GAME_APPLICATION_ID; }

std::unique_ptr<host::DesktopHost> AppBuildInfo::desktopHost() {
  return std::make_unique<host::DesktopHost>(identifier(), versionCode());
}
