/*
 * Requests an orientation and then compares the screen size in each update until the switch shows,
 * when it calls back.
 */
#include "framework/device/ScreenService.h"

#include <algorithm>

void ScreenService::onAwake() {
  sceneObject().setName("ScreenService");
  engine::Screen& screen = engine::Screen::current();
  DefaultLongSide = std::max(screen.width(), screen.height());
  DefaultShortSide = std::min(screen.width(), screen.height());
}

void ScreenService::SetScreenOrientation(engine::ScreenOrientation orientation, std::function<void()> callback) {
  onComplete = std::move(callback);
  engine::Screen& screen = engine::Screen::current();
  if (screen.orientation() == orientation) {
    if (onComplete) onComplete();
    return;
  }
  // Taken before the request, because onUpdate measures the change against the old size.
  m_ScreenWidth = screen.width();
  m_ScreenHeight = screen.height();
  screen.requestOrientation(orientation);
  isEx = true;
}

void ScreenService::onUpdate() {
  if (!isEx) return;
  engine::Screen& screen = engine::Screen::current();
  // After a request at 1920 x 1080, a size of 1080 x 1080 still waits; 1080 x 1920 completes.
  if (screen.width() == m_ScreenWidth || screen.height() == m_ScreenHeight) return;
  isEx = false;
  if (onComplete) onComplete();
}
