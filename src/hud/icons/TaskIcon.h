#pragma once
// The task bubble over a scene object: a "TaskPop" of ViewCom on the world
// UI layer (the icon itself stays off the stage, parked at (-2000, -2000)),
// shrinking to nothing 50 units from the camera, not kept inside the
// screen. It follows the target of its TaskIconVo; IconMgr keeps one per
// task record. Without the ViewCom package it has no view and shows nothing.

#include <memory>

#include "hud/icons/BaseIcon.h"
#include "hud/icons/TaskIconVo.h"

namespace ViewCom {
class UI_TaskPop;
}

class TaskIcon : public BaseIcon {
 public:
  TaskIcon();                                          // the bubble made, on the world layer, centred

  core::WeakRef<ViewCom::UI_TaskPop> UI_TaskPop;       // the view, as its binding
  std::shared_ptr<TaskIconVo> vo;                      // its record

  void setData(const std::shared_ptr<IData>& data) override;   // the base's, then a TaskIconVo is kept as vo

 protected:
  engine::Transform* target() const override;          // the transform of vo's target
};
