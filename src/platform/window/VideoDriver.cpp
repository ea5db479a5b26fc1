#include "platform/window/VideoDriver.h"

#include <SDL.h>

#include <string_view>

namespace window {

bool showsWindows(const char* driver) {
  if (!driver) return false;
  std::string_view name = driver;
  // "evdev" is the dummy driver that also reads the input devices: still no window.
  return !name.empty() && name != "offscreen" && name != "dummy" && name != "evdev";
}

bool displayPresent() { return showsWindows(SDL_GetCurrentVideoDriver()); }

}  // namespace window
