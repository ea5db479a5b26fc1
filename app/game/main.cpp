// The game executable: creates the engine, opens the settings file, loads
// the first scene (start-up runs from there) and runs the frame loop at the
// target frame rate with real time, until a signal arrives, the window is
// closed or, with --frames N, after N frames (LaunchOptions.h).
//
// With a display the game has a window (drawn and read each frame after
// Engine::frame) and sound; without one, or with --headless, it runs as on a
// server: nothing drawn, no sound device. --screenshot DIR draws off screen
// into pictures instead. With --dev-login it also plays the login road
// against the development backend (DevLoginScript.h).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "DevLoginScript.h"
#include "LaunchOptions.h"
#include "ScreenshotRecorder.h"
#include "framework/startup/AppBuildInfo.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SqliteSettingsStore.h"
#include "platform/host/AndroidHost.h"
#include "platform/render/CanvasFrameReader.h"
#include "platform/window/GameWindow.h"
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

// What shows the game: a window, pictures, or nothing. Declared after the
// engine, so it goes first: windows, renderers and devices never outlive it.
struct Frontend {
  std::unique_ptr<window::GameWindow> window;
  std::unique_ptr<audio::SoundSystem> sound;
  std::unique_ptr<ScreenshotRecorder> screenshots;
  // Captures (screen and UI pictures saved by the game) read frames here
  // while something draws them; headless, they get nothing.
  std::shared_ptr<render::CanvasFrameReader> frameReader;

  void open(const LaunchOptions& options, engine::Engine& engine) {
    if (!options.screenshotDir.empty()) {
      std::string error;
      screenshots = ScreenshotRecorder::create(options.screenshotDir, error);
      if (!screenshots) core::Log::error("[Game] no screenshots, running headless: " + error);
      else frameReader = render::CanvasFrameReader::install();
      return;
    }
    if (options.headless) return;
    window::WindowError error;
    window = window::GameWindow::open(window::WindowOptions{}, error);
    if (!window) {
      // No display is the normal case on a server; anything else is a broken set-up.
      if (error.noDisplay)
        core::Log::info("[Game] running headless: " + error.message);
      else
        core::Log::error("[Game] no window, running headless: " + error.message);
      return;
    }
    frameReader = render::CanvasFrameReader::install();
    sound = audio::SoundSystem::open(engine);
  }

  void afterFrame(int frame) {
    if (window) {
      window->pump();
      if (window->quitRequested()) g_stop = true;   // as Ctrl-C does
      window->present();
    }
    if (screenshots) screenshots->afterFrame(frame);
  }

  void close(int frame) {
    if (screenshots) screenshots->lastFrame(frame);
    render::CanvasFrameReader::uninstall(frameReader);
    frameReader.reset();
    sound.reset();
    window.reset();
    screenshots.reset();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const LaunchOptions launch = LaunchOptions::parse(argc, argv);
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
  if (launch.devLogin) DevLoginScript::Start();
  Frontend frontend;
  frontend.open(launch, engine);

  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  int frames = 0;
  while (!g_stop && (launch.frames < 0 || frames < launch.frames)) {
    const auto frameLength = std::chrono::duration<double>(1.0 / std::max(1, engine.clock().targetFrameRate));
    auto next = last + std::chrono::duration_cast<clock::duration>(frameLength);
    std::this_thread::sleep_until(next);
    auto now = clock::now();
    engine.frame(std::chrono::duration<double>(now - last).count());
    last = now;
    ++frames;
    frontend.afterFrame(engine.clock().frameCount);
  }
  frontend.close(engine.clock().frameCount);
  core::Log::info("[Game] stopped after " + std::to_string(frames) + " frames");
  return 0;
}
