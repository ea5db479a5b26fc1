#pragma once
// The diamond that flies when a life is bought back: "钻石mc1" of "ViewCom"
// goes in a straight line from the start to the end at 500 pixels a second
// (linear), then counts down: a value falls from 1 to 0 over 3 s (quad-out,
// the default easing) and steps the given controller of another component
// to page 10 - floor(value x 10), so its pages run from 0 (only
// while the value is exactly 1) to 10 (once it is below 0.1). Then the
// callback runs, and the diamond leaves the top layer and is disposed.
// Everything runs on game time.
//
// The caller keeps no reference: start() hands the effect to
// core::KeepAlive until the diamond is gone.
//
//   std::make_shared<RebornDiamondEffect>(from, to, top->LifeNum->c1, [] { ... })->start();

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "platform/gui/Controller.h"
#include "ui/ViewCom/UI_ZuanShimc1.h"

class RebornDiamondEffect : public std::enable_shared_from_this<RebornDiamondEffect> {
 public:
  /// Points in UI root coordinates; controller and callback may be null. A controller whose component is
  /// disposed is no longer stepped.
  RebornDiamondEffect(glm::vec2 start, glm::vec2 end, gui::Controller* controller, std::function<void()> callback);
  /// Shows the diamond on the top layer at the start, flies it and counts down. Once only. Without the item
  /// nothing shows, but the flight's time passes, the controller is stepped and the callback runs.
  void start();

  /// The page the countdown shows at a value from 1 down to 0.
  static int PageOf(float value);

  glm::vec2 m_start;
  glm::vec2 m_end;
  core::WeakRef<ViewCom::UI_ZuanShimc1> UI_ZuanShimc;   // until the effect disposes it
  std::function<void()> m_callback;
  gui::Controller* m_controller;                        // read only while its owner lives

 private:
  void CountDown();
  void End();

  core::WeakRef<gui::UIComponent> m_controllerOwner;
  core::KeepAlive::Id m_held = 0;
};
