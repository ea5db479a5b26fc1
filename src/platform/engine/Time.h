#pragma once
// The engine's clocks, read through static accessors of the current engine.
// Game time is scaled by the time scale (0 stops it); unscaled time and the
// real time since start-up are not. In tests every frame advances all
// clocks by the engine's fixed simulated step, so nothing depends on the
// machine's speed.

namespace engine {

/// The clock values of one engine; advanced once per frame.
struct Clock {
  double time = 0;                  // scaled seconds since start
  double deltaTime = 0;             // scaled seconds of this frame
  double unscaledTime = 0;          // seconds since start, unaffected by the time scale
  double unscaledDeltaTime = 0;     // seconds of this frame, unaffected by the time scale
  double simulatedRealtime = 0;     // real time in simulated runs
  double timeScale = 1;
  int frameCount = 0;
  int targetFrameRate = 30;

  void advance(double realDelta);   // starts a frame of realDelta seconds
};

class Time {
 public:
  static double time();                  // game time of this frame
  static double deltaTime();             // game seconds of this frame
  static double unscaledTime();
  static double unscaledDeltaTime();
  static double realtimeSinceStartup();  // real seconds since the engine started
  static int frameCount();               // frames begun so far (1 in the first frame)
  static double timeScale();
  static void setTimeScale(double scale);   // clamped at 0
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);  // the app paces its loop by it
};

}  // namespace engine
