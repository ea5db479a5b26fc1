#pragma once
// The game executable's command line:
//   --frames N        stop after N frames (else until a signal or the window closes)
//   --dev-login       play the login road against the development backend
//   --headless        no window and no sound device, even with a display
//   --screenshot DIR  draw off screen and write a picture into DIR whenever
//                     the top window changes, and at the last frame (no
//                     window, no sound device)

#include <string>

struct LaunchOptions {
  int frames = -1;                 // < 0: no limit
  bool devLogin = false;
  bool headless = false;
  std::string screenshotDir;       // "" when not asked for

  /// Reads argv; unknown arguments are left for others (and ignored).
  static LaunchOptions parse(int argc, const char* const* argv);
};
