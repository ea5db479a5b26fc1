#include "platform/gui/GestureRecognizer.h"

#include <memory>

#include "platform/core/Statics.h"
#include "platform/engine/Screen.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"

namespace gui {
namespace {

std::unique_ptr<GestureRecognizer> g_recognizer;

/// The inverse of how world-anchored UI is placed (Utils::Vector3ToUIPos):
/// stage points stretch over the screen's pixels, and the screen counts y
/// from the bottom. Window bars never reach here: the window maps its
/// pixels to stage points before the root sees a touch.
glm::vec2 stageToScreen(glm::vec2 stagePoint) {
  const UIRoot& root = UIRoot::inst();
  const engine::Screen& screen = engine::Screen::current();
  const float rootW = root.width() > 0 ? root.width() : 1.0f;
  const float rootH = root.height() > 0 ? root.height() : 1.0f;
  const float sw = static_cast<float>(screen.width());
  const float sh = static_cast<float>(screen.height());
  return {stagePoint.x * sw / rootW, sh - stagePoint.y * sh / rootH};
}

}  // namespace

GestureRecognizer& GestureRecognizer::instance() {
  if (!g_recognizer) {
    // Made after the runtime, so the newest-first reset drops it first:
    // listeners never outlive the UI they were subscribed under.
    UIRuntime::instance();
    g_recognizer = std::make_unique<GestureRecognizer>();
    core::Statics::onReset([] { g_recognizer.reset(); });
  }
  return *g_recognizer;
}

void GestureRecognizer::touchBegan(glm::vec2 stagePoint, bool taken) {
  // One drag at a time: a begin the root sees while a drag is open (no
  // release came between) leaves that drag as it is.
  if (taken || m_dragging) return;
  m_dragging = true;
  m_start = stageToScreen(stagePoint);
  Gesture gesture;
  gesture.phase = GesturePhase::Started;
  gesture.startPosition = m_start;
  onGesture.invoke(gesture);
}

void GestureRecognizer::touchEnded() {
  if (!m_dragging) return;
  // Cleared first: a listener may begin the next touch from inside its call.
  m_dragging = false;
  Gesture gesture;
  gesture.phase = GesturePhase::Ended;
  gesture.startPosition = m_start;
  onGesture.invoke(gesture);
}

}  // namespace gui
