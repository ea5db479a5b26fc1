#pragma once
// The heart that flies into the HUD's row of hearts when a life is added:
// "lifemc" of "ViewCom" goes in a straight line from the start to the end at
// 500 pixels a second (linear, game time: it stands still while the card is
// paused), then shrinks from scale 1 to 0 over 1 s with the default easing;
// then the callback runs, and the heart leaves the top layer and is disposed.
//
// The caller keeps no reference: start() hands the effect to
// core::KeepAlive until the heart is gone.
//
//   std::make_shared<LifeEffect>(lifePos, slotPos, [] { ... })->start();

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_lifemc.h"

class LifeEffect : public std::enable_shared_from_this<LifeEffect> {
 public:
  /// Points in UI root coordinates; the callback may be empty.
  LifeEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback);
  /// Shows the heart on the top layer at the start and flies it. Once only. Without the item nothing shows, but
  /// the flight's time still passes and the callback still runs.
  void start();

  glm::vec2 m_start;
  glm::vec2 m_end;
  core::WeakRef<ViewCom::UI_lifemc> UI_lifemc;   // until the effect disposes it
  std::function<void()> m_callback;

 private:
  void Shrink();
  void End();

  core::KeepAlive::Id m_held = 0;
};
