#include "hud/icons/BaseIcon.h"

#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsWorldUI.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UIRoot.h"

namespace {

bool liesOverRoot(const gui::UIComponent* parent) {
  const UIManager& layers = UIManager::Instance();
  return parent == layers.world || parent == layers.top || parent == layers.ui || parent == layers.background ||
         parent == layers.space;
}

}  // namespace

BaseIcon::BaseIcon() {
  core::WeakRef<BaseIcon> self(this);
  // Tied to the icon: once it is disposed the timer ends, whoever disposed it.
  timer = Timer::Register(0.001f, [self] {
    if (BaseIcon* icon = self.get(); icon && !icon->isDisposed()) icon->onTimer();
  }, this, true);
}

void BaseIcon::setData(const std::shared_ptr<IData>& data) {
  if (!data) return;
  _vo = std::dynamic_pointer_cast<IconVo>(data);
}

void BaseIcon::destroy() {
  Timer::Cancel(timer);
  gui::UIComponent* view = _view.get();
  UIManager::Instance().remove(this);
  if (view) UIManager::Instance().remove(view);
  if (view) view->dispose();
  dispose();
}

engine::Transform* BaseIcon::target() const {
  if (!_vo) return nullptr;
  engine::SceneObject* object = _vo->target.get();
  return object && !object->isDestroying() ? &object->transform() : nullptr;
}

void BaseIcon::setView(gui::UIComponent* view) {
  _view = view;
  if (view) view->center();
}

void BaseIcon::onTimer() {
  gui::UIComponent* view = _view.get();
  engine::Transform* followed = target();
  if (!view || view->isDisposed() || !followed || !engine::Camera::main()) return;
  Utils::World3DToScreen2D(followed, view, distance, offsetHeight, isEdge);
  // The placement wrote root coordinates; the view's own position is in its
  // parent's. The layers lie over the root, so only other parents need it.
  gui::UIComponent* parent = view->parent();
  gui::UIRoot& root = gui::UIRoot::inst();
  if (!parent || parent == &root || liesOverRoot(parent)) return;
  const glm::vec2 local = parent->globalToLocal(root.localToGlobal({view->x(), view->y()}));
  view->setXY(local.x, local.y);
}
