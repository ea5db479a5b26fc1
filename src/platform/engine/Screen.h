#pragma once
// The device screen: its size in pixels, its orientation and the
// never-sleep switch. An orientation request is the orientation at once;
// the size follows a few frames later, as on a device: the width and
// height swap at the start of a frame. A screen can be told not to rotate
// (a device that never reports the change), for tests of that case.

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

bool isPortrait(ScreenOrientation orientation);

class Screen {
 public:
  static Screen& current();                           // the current engine's screen

  int width() const { return m_width; }
  int height() const { return m_height; }
  ScreenOrientation orientation() const { return m_orientation; }
  void requestOrientation(ScreenOrientation orientation);   // orientation() now; the size after the switch delay
  void setSize(int width, int height);                // the size the device reports now
  void setSwitchDelayFrames(int frames) { m_delay = frames < 0 ? 0 : frames; }
  void setRotates(bool rotates) { m_rotates = rotates; }   // false: requests never change the size
  bool neverSleep() const { return m_neverSleep; }
  void setNeverSleep(bool on) { m_neverSleep = on; }

  void beginFrame();                                  // frame loop: counts down a pending switch

 private:
  int m_width = 1080;
  int m_height = 1920;
  ScreenOrientation m_orientation = ScreenOrientation::Portrait;
  int m_delay = 3;
  int m_pendingFrames = -1;
  bool m_rotates = true;
  bool m_neverSleep = false;
};

}  // namespace engine
