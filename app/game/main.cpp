// The game executable: creates the engine, opens the settings file, loads
// the first scene (start-up runs from there) and runs the frame loop at the
// target frame rate with real time, until a signal arrives or, with
// --frames N, after N frames. With --dev-login it also plays the login road
// against the development backend (DevLoginScript.h).

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "DevLoginScript.h"
#include "framework/startup/AppBuildInfo.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SqliteSettingsStore.h"
#include "platform/host/AndroidHost.h"
#include "world/GameScenes.h"
#include "world/SceneName.h"

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop = true; }

// Without a usable file the game still runs, with settings kept in memory:
// a child can play, only the login and progress keys do not survive.
void installSettings() {
  std::string error;
  if (auto store = engine::SqliteSettingsStore::open(engine::AppEnvironment::settingsFile(), error)) {
    engine::Settings::install(std::move(store));
    return;
  }
  core::Log::error("[Game] settings kept in memory for this run: " + error);
}

bool hasFlag(int argc, char** argv, const std::string& flag) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] == flag) return true;
  return false;
}

int parseFrames(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) return std::atoi(argv[++i]);
    if (arg.rfind("--frames=", 0) == 0) return std::atoi(arg.c_str() + 9);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int maxFrames = parseFrames(argc, argv);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  engine::EngineOptions options;
  options.realClock = true;
  options.targetFrameRate = 30;
  engine::Engine engine(options);
  installSettings();
  core::Log::info("[Game] started");
  // No Android here: the host answers the app's own package and version code from the build.
  host::AndroidHost::install(AppBuildInfo::desktopHost());
  GameScenes::Register();
  engine.scenes().loadScene(sceneNameText(SceneName::Startup));
  if (hasFlag(argc, argv, "--dev-login")) DevLoginScript::Start();

  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  int frames = 0;
  while (!g_stop && (maxFrames < 0 || frames < maxFrames)) {
    const auto frameLength = std::chrono::duration<double>(1.0 / std::max(1, engine.clock().targetFrameRate));
    auto next = last + std::chrono::duration_cast<clock::duration>(frameLength);
    std::this_thread::sleep_until(next);
    auto now = clock::now();
    engine.frame(std::chrono::duration<double>(now - last).count());
    last = now;
    ++frames;
  }
  core::Log::info("[Game] stopped after " + std::to_string(frames) + " frames");
  return 0;
}
