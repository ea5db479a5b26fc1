#include "platform/window/EventRouter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/gui/UIRoot.h"

namespace window {

void EventRouter::route(const SDL_Event& event, const OutputMap& map) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      // Made from a touch: the finger events carry it already.
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
      glm::vec2 pixel = map.pointToPixel({static_cast<float>(b.x), static_cast<float>(b.y)});
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        begin(Pointer::Mouse, pixel, map);
      } else if (m_pointer == Pointer::Mouse) {
        end(pixel, map);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID || m_pointer != Pointer::Mouse) return;
      move(map.pointToPixel({static_cast<float>(m.x), static_cast<float>(m.y)}), map);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      // Made from the mouse (when SDL is told to): the mouse events carry it already.
      if (f.touchId == SDL_MOUSE_TOUCHID) return;
      glm::vec2 pixel = map.fractionToPixel({f.x, f.y});
      if (event.type == SDL_FINGERDOWN) {
        if (m_pointer != Pointer::None) return;   // one finger at a time: the stage knows one touch
        m_touch = f.touchId;
        m_finger = f.fingerId;
        begin(Pointer::Finger, pixel, map);
        return;
      }
      if (m_pointer != Pointer::Finger || f.touchId != m_touch || f.fingerId != m_finger) return;
      if (event.type == SDL_FINGERMOTION)
        move(pixel, map);
      else
        end(pixel, map);
      return;
    }
    case SDL_MOUSEWHEEL:
      wheel(event.wheel, map);
      return;
    case SDL_TEXTINPUT:
      gui::UIRoot::inst().typeText(event.text.text);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(event.key);
      return;
    default:
      return;
  }
}

void EventRouter::begin(Pointer pointer, glm::vec2 pixel, const OutputMap& map) {
  if (m_pointer != Pointer::None) return;
  // The bars around the stage are not part of it: nothing there can be touched.
  if (!map.viewport.contains(pixel)) return;
  m_pointer = pointer;
  gui::UIRoot::inst().touchBegin(map.viewport.toStage(pixel));
}

void EventRouter::move(glm::vec2 pixel, const OutputMap& map) {
  gui::UIRoot::inst().touchMove(map.viewport.toStage(pixel));
}

void EventRouter::end(glm::vec2 pixel, const OutputMap& map) {
  m_pointer = Pointer::None;
  gui::UIRoot::inst().touchEnd(map.viewport.toStage(pixel));
}

void EventRouter::wheel(const SDL_MouseWheelEvent& event, const OutputMap& map) {
  glm::vec2 pixel = map.pointToPixel({static_cast<float>(event.mouseX), static_cast<float>(event.mouseY)});
  if (!map.viewport.contains(pixel)) return;
  // Touchpads report fractions of a notch; a plain wheel reports whole ones in both fields.
  float notches = event.preciseY != 0 ? event.preciseY : static_cast<float>(event.y);
  if (event.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (notches == 0) return;
  // The wheel turned away from the child moves the content down, showing what is above.
  gui::UIRoot::inst().scrollWheel(map.viewport.toStage(pixel), -notches * kWheelStep);
}

void EventRouter::key(const SDL_KeyboardEvent& event) {
  const bool down = event.type == SDL_KEYDOWN;
  switch (event.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      // The back key is polled from engine::Input once per frame: a press and
      // its release in one frame still read as a key down there.
      if (event.repeat) return;
      if (down)
        engine::Input::current().press(engine::Key::Escape);
      else
        engine::Input::current().release(engine::Key::Escape);
      return;
    case SDLK_BACKSPACE:
      if (down) gui::UIRoot::inst().deleteLast();   // held, it goes on deleting
      return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (down && !event.repeat) gui::UIRoot::inst().submit();
      return;
    default:
      return;
  }
}

}  // namespace window
