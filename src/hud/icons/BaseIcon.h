#pragma once
// Base of the world-anchored icons: a UI component whose visual (_view)
// floats over an object of the 3D scene. Every frame of game time (a
// looping 0.001 s timer tied to the icon) the view is placed over the
// target through the main camera (Utils::World3DToScreen2D): at its screen
// point, visible only in front of the camera, scaled 1 - d / distance
// (clamped to 0..1, so nothing at `distance` or beyond), kept inside the
// screen when isEdge. Without a main camera or a target nothing moves, and
// at time scale 0 nothing follows.
//
// The placement works in UI-root coordinates; a view inside a parent that
// is not laid over the root (a name tag inside its parked icon) is carried
// into that parent's coordinates, so it still sits over its target.
//
// The target comes from the subclass (target()): by default the `target`
// of the IconVo record. The icon is a keyed-list view (IComponet): a
// binding makes it, hands it records and calls destroy(), which cancels
// the follow timer and disposes the icon and its view.

#include <memory>

#include "framework/data/IComponet.h"
#include "framework/timers/Timer.h"
#include "framework/utils/EDirection.h"
#include "hud/icons/IconVo.h"
#include "platform/core/Object.h"
#include "platform/gui/UIComponent.h"

namespace engine {
class Transform;
}
namespace gui {
class UILoader;
}

class BaseIcon : public gui::UIComponent, public IComponet {
 public:
  BaseIcon();                                          // distance 100, MaxScale 1, the follow timer registered

  gui::UILoader* _icon = nullptr;                      // not used
  core::WeakRef<gui::UIComponent> _view;               // the visual of the icon
  std::shared_ptr<IconVo> _vo;                         // the record shown, or none
  Timer::Ptr timer;                                    // the follow timer
  float distance = 100;                                // from the camera, at which the icon has shrunk to nothing
  float offsetHeight = 0;                              // handed to the placement, which does not apply it
  bool isEdge = false;                                 // keep the view inside the screen edges
  EDirection direction = EDirection::None;             // not used
  float MinScale = 0;                                  // not used
  float MaxScale = 1;                                  // not used

  // In slot order after the toolkit's.
  void show() override {}                              // nothing
  void hide() override {}                              // nothing
  void setData(const std::shared_ptr<IData>& data) override;   // an IconVo becomes _vo; none: nothing
  void destroy() override;                             // timer cancelled; icon and view off their layers and disposed
  virtual void onTimer();                              // one placement of the view over the target

 protected:
  /// The transform the view follows this frame: the record's target; null for none.
  virtual engine::Transform* target() const;
  /// The view made by the subclass: kept as _view, centred (in its parent, or the root).
  void setView(gui::UIComponent* view);
};
