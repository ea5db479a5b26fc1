#pragma once
// Which of SDL's video drivers put a window on a display. SDL starts its
// "offscreen" driver when no display is reachable, and "dummy" is the one
// tests ask for: neither shows anything to a child.

namespace window {

bool showsWindows(const char* driver);   // false for null, "", "offscreen", "dummy", "evdev"
bool displayPresent();                   // the current video driver (SDL's video must be up) shows windows

}  // namespace window
