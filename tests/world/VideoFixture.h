#pragma once
// Shared set-up of the video player tests: a quarter-second frame (so the
// player's clock is exact), a persistent data folder of the test's own with
// described video files in it, and the events of a player counted.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/VideoPlayer.h"
#include "support/TempFolder.h"

class VideoFixture : public ::testing::Test {
 protected:
  static constexpr double kStepMs = 250;

  // As EngineTest, with a frame of kStepMs.
  void SetUp() override {
    engine::EngineOptions options;
    options.simulatedStep = kStepMs / 1000.0;
    m_engine = std::make_unique<engine::Engine>(options);
    engine::AppEnvironment::setPersistentDataPath(data.path());
  }
  void TearDown() override {
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u) << "objects outlived the engine";
  }

  engine::Engine& eng() { return *m_engine; }
  void frames(int n) { m_engine->runFrames(n); }

  /// A video file of durationMs below the persistent data folder; returns its relative path.
  std::string video(const std::string& relative, int durationMs) {
    std::string line = "SIMVIDEO duration=";
    line += std::to_string(durationMs);
    line += " width=32 height=18\n";
    data.write(relative, line);
    return relative;
  }

  /// The full path that the managers' callers pass.
  std::string full(const std::string& relative) const { return data / relative; }

  /// Counts the events of `player` from now on.
  void watch(engine::VideoPlayer& player) {
    player.events.add([this](engine::VideoPlayer&, engine::VideoEvent e) { ++events[e]; });
  }
  int count(engine::VideoEvent e) const {
    auto it = events.find(e);
    return it == events.end() ? 0 : it->second;
  }

  core::LogCapture log;
  TempFolder data;
  std::map<engine::VideoEvent, int> events;

 private:
  std::unique_ptr<engine::Engine> m_engine;
};
