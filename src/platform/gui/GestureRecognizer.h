#pragma once
// The gesture recogniser: one global stream of gestures made from the UI
// root's touches, for code that reacts to touches on the 3D scene below
// the UI (a child presses and holds a monster while reading aloud). Only
// a touch that no UI object takes (UIRoot::touchBegin returns none) opens
// a gesture: a drag Started at touch-down, with no movement threshold, so
// holding still counts; its release, wherever it lands, gives Ended. Both
// carry the start point in screen pixels from the bottom left, the stage
// point mapped back as Camera::worldToScreenPoint would give it, ready for
// Camera::screenPointToRay. One drag at a time: a touch that begins while
// one is open (no release between) is no new gesture. Listeners are
// core::Handlers: one bound to an object that is gone is skipped. One
// recogniser per UI runtime, dropped with it. Main thread only.
//
//   GestureRecognizer::instance().onGesture.add(core::Handler<const Gesture&>::bind(this, &Mode::OnGesture));

#include <glm/vec2.hpp>

#include "platform/core/Multicast.h"

namespace gui {

enum class GestureKind { Drag };
enum class GesturePhase { Started, Ended };

struct Gesture {
  GestureKind kind = GestureKind::Drag;
  GesturePhase phase = GesturePhase::Started;
  glm::vec2 startPosition{0.0f, 0.0f};   // screen pixels from the bottom left, where the touch began
};

class GestureRecognizer {
 public:
  static GestureRecognizer& instance();   // the current UI runtime's recogniser, made on first use

  core::Multicast<const Gesture&> onGesture;   // every gesture, in order

  /// Called by the UI root: a touch began at `stagePoint`; `taken` is whether a UI object took it.
  void touchBegan(glm::vec2 stagePoint, bool taken);
  /// Called by the UI root: the touch ended (wherever it lands).
  void touchEnded();
  bool dragging() const { return m_dragging; }   // a Started drag waits for its Ended

 private:
  bool m_dragging = false;
  glm::vec2 m_start{0.0f, 0.0f};
};

}  // namespace gui
