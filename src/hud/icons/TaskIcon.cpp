/*
 * Shows a task bubble that BaseIcon's timer moves over the record's target. Only the bubble goes
 * on the world layer.
 */
#include "hud/icons/TaskIcon.h"

#include "framework/ui/UIManager.h"
#include "platform/engine/SceneObject.h"
#include "ui/ViewCom/UI_TaskPop.h"

TaskIcon::TaskIcon() {
  setXY(-2000, -2000);
  ViewCom::UI_TaskPop* pop = ViewCom::UI_TaskPop::CreateInstance();
  UI_TaskPop = pop;
  if (pop) UIManager::Instance().add(pop, EUIDepth::world);
  distance = 50;
  offsetHeight = 0;
  isEdge = false;
  setName("TaskIcon");
  setView(pop);
}

void TaskIcon::setData(const std::shared_ptr<IData>& data) {
  if (!data) return;
  BaseIcon::setData(data);
  vo = std::dynamic_pointer_cast<TaskIconVo>(data);
}

// A TaskIconVo is not an IconVo, so the base's _vo stays null for it; the target has to be read
// from vo instead.
engine::Transform* TaskIcon::target() const {
  if (!vo) return nullptr;
  engine::SceneObject* object = vo->target.get();
  return object && !object->isDestroying() ? &object->transform() : nullptr;
}
