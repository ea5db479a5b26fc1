// The reset point for process-wide state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"

namespace {

using core::Statics;

// Registers callbacks for the process-wide reset and checks their order, that they are forgotten
// once run, and that an engine's end triggers them. The list outlives a single test and the
// callbacks capture locals by reference, so each test has them run before those locals go.
TEST(StaticsTest, ResetAllRunsNewestFirstAndForgets) {
  std::vector<std::string> ran;
  Statics::onReset([&] { ran.push_back("oldest"); });
  Statics::onReset([&] { ran.push_back("middle"); });
  Statics::onReset([&] { ran.push_back("newest"); });
  Statics::resetAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"newest", "middle", "oldest"}));

  ran.clear();
  Statics::resetAll();
  EXPECT_TRUE(ran.empty());
}

TEST(StaticsTest, ResetRegisteredDuringResetAllRunsInTheSameCall) {
  std::vector<std::string> ran;
  Statics::onReset([&] {
    ran.push_back("first");
    Statics::onReset([&] { ran.push_back("registered while resetting"); });
  });
  Statics::resetAll();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "registered while resetting"}));
}

TEST(StaticsTest, RegisterResetOnceRegistersAgainAfterAReset) {
  static bool flag = false;
  int resets = 0;
  core::registerResetOnce(flag, [&] { ++resets; });
  // The flag is already set, so this callback is not added and the count below is 1, not 2.
  core::registerResetOnce(flag, [&] { ++resets; });
  Statics::resetAll();
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(flag);

  core::registerResetOnce(flag, [&] { ++resets; });
  Statics::resetAll();
  EXPECT_EQ(resets, 2);
}

TEST(StaticsTest, EngineShutdownResetsStatics) {
  bool reset = false;
  {
    // The inner block ends the engine's life before the last two checks.
    engine::Engine engine;
    Statics::onReset([&] { reset = true; });
    engine.runFrames(1);
    EXPECT_FALSE(reset);
  }
  EXPECT_TRUE(reset);
  EXPECT_FALSE(engine::Engine::exists());
}

}  // namespace
