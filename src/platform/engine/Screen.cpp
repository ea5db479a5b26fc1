/*
 * Records orientation requests at once and lets beginFrame() swap width and height later, when the
 * frame count set by the request has run out.
 */
#include "platform/engine/Screen.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

bool isPortrait(ScreenOrientation o) { return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown; }

Screen& Screen::current() { return Engine::current().screen(); }

void Screen::requestOrientation(ScreenOrientation orientation) {
  if (orientation == m_orientation) return;
  bool turns = isPortrait(orientation) != isPortrait(m_orientation);
  m_orientation = orientation;
  if (turns && m_rotates) m_pendingFrames = m_delay;
}

void Screen::setSize(int width, int height) {
  m_width = width;
  m_height = height;
}

void Screen::beginFrame() {
  if (m_pendingFrames < 0) return;
  // With a delay of 3, three calls return here and the fourth swaps; with 0, the first call swaps.
  if (m_pendingFrames-- > 0) return;
  m_pendingFrames = -1;
  bool wantPortrait = isPortrait(m_orientation);
  bool isTall = m_height >= m_width;
  if (wantPortrait != isTall) std::swap(m_width, m_height);
}

}  // namespace engine
