// Test entry point: the console log stays quiet unless GAME_LOG is set,
// so failures are not buried; tests read log lines through LogCapture.
// The app's folders and settings file point into a temporary folder made
// for this run (unless set from outside), so no test writes to the home
// folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"

namespace {

std::string makeRunFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "cardgame-tests-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return "";
  return pattern;
}

void pointAt(const char* variable, const std::string& path) {
  if (!std::getenv(variable)) ::setenv(variable, path.c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("GAME_LOG")) core::Log::setConsoleLevel(core::LogLevel::Off);
  const std::string runFolder = makeRunFolder();
  if (!runFolder.empty()) {
    pointAt("GAME_DATA_DIR", runFolder + "/data");
    pointAt("GAME_CACHE_DIR", runFolder + "/cache");
    pointAt("GAME_SETTINGS_FILE", runFolder + "/config/settings.sqlite");
  }
  const int result = RUN_ALL_TESTS();
  if (!runFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runFolder, ignored);
  }
  return result;
}
