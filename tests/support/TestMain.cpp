// Test entry point: the console log stays quiet unless GAME_LOG is set,
// so failures are not buried; tests read log lines through LogCapture.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("GAME_LOG")) core::Log::setConsoleLevel(core::LogLevel::Off);
  return RUN_ALL_TESTS();
}
