#pragma once
// Turns SDL's input events into the UI toolkit's and the engine's own entry
// points: the pointer (a mouse or one finger) becomes touches at stage
// points, the wheel scrolls what is under the mouse, typed and committed
// text goes to the focused input, and Escape reaches engine::Input as the
// back key. A touch screen sends each touch twice (as a finger and as a
// mouse made from it); only the finger is taken, so a tap clicks once.

#include <SDL.h>

#include <glm/vec2.hpp>

#include "platform/render/Letterbox.h"

namespace window {

/// How window positions land on the stage: SDL reports the mouse in window
/// points and fingers as fractions of the window, the stage is drawn in
/// output pixels (more than points on a HiDPI screen).
struct OutputMap {
  render::Viewport viewport;          // the stage in output pixels
  glm::vec2 pixelsPerPoint{1, 1};     // output pixels per window point
  glm::vec2 outputSize{0, 0};         // the output in pixels

  glm::vec2 pointToPixel(glm::vec2 point) const { return point * pixelsPerPoint; }
  glm::vec2 fractionToPixel(glm::vec2 fraction) const { return fraction * outputSize; }
};

class EventRouter {
 public:
  static constexpr float kWheelStep = 60;   // stage points per notch of the wheel

  void route(const SDL_Event& event, const OutputMap& map);   // one event; others than input are ignored
  bool touching() const { return m_pointer != Pointer::None; }   // a touch began here and has not ended

 private:
  enum class Pointer { None, Mouse, Finger };

  void begin(Pointer pointer, glm::vec2 pixel, const OutputMap& map);
  void move(glm::vec2 pixel, const OutputMap& map);
  void end(glm::vec2 pixel, const OutputMap& map);
  void key(const SDL_KeyboardEvent& event);
  void wheel(const SDL_MouseWheelEvent& event, const OutputMap& map);

  Pointer m_pointer = Pointer::None;
  SDL_TouchID m_touch = 0;       // the finger that holds the touch
  SDL_FingerID m_finger = 0;
};

}  // namespace window
