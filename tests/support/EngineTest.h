#pragma once
// Fixture for tests that need an engine: a fresh simulated engine per test
// (30 frames per second), torn down with every static reset, and a capture
// of the log lines written during the test.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/engine/Engine.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { m_engine = std::make_unique<engine::Engine>(); }
  void TearDown() override {
    m_engine.reset();
    EXPECT_EQ(core::ObjectRegistry::instance().liveCount(), 0u) << "objects outlived the engine";
  }

  engine::Engine& eng() { return *m_engine; }
  void frames(int n) { m_engine->runFrames(n); }

  core::LogCapture log;

 private:
  std::unique_ptr<engine::Engine> m_engine;
};
