#include "platform/gui/UIRoot.h"

#include "platform/gui/UIElements.h"
#include "platform/gui/UIRuntime.h"

namespace gui {
namespace {

UIObject* hitIn(UIObject& object, glm::vec2 stage) {
  if (object.isDisposed() || !object.visible() || !object.touchable()) return nullptr;
  if (auto* component = dynamic_cast<UIComponent*>(&object)) {
    const auto& children = component->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (UIObject* hit = hitIn(**it, stage)) return hit;
    return component->opaque() && object.containsLocal(object.globalToLocal(stage)) ? &object : nullptr;
  }
  return object.containsLocal(object.globalToLocal(stage)) ? &object : nullptr;
}

bool listens(UIObject& o) {
  return o.kind() == ObjectKind::Button || !o.onClick().isEmpty() || !o.onTouchBegin().isEmpty() ||
         !o.onTouchEnd().isEmpty() || !o.onTouchMove().isEmpty();
}

void raise(UIObject& target, EventListener& listener, glm::vec2 at) {
  if (target.isDisposed()) return;
  EventContext context;
  context.sender = &target;
  context.position = at;
  listener.call(context);
}

}  // namespace

UIRoot& UIRoot::inst() { return UIRuntime::instance().root(); }

void UIRoot::setContentScaleFactor(int designWidth, int designHeight) {
  setSize(static_cast<float>(designWidth), static_cast<float>(designHeight));
}

UIObject* UIRoot::hitTest(glm::vec2 stagePoint) const {
  const auto& all = children();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (UIObject* hit = hitIn(**it, stagePoint)) return hit;
  return nullptr;
}

UIObject* UIRoot::taker(UIObject* hit) const {
  for (UIObject* o = hit; o && o != this; o = o->parent())
    if (listens(*o)) return o;
  return hit;
}

UIObject* UIRoot::touchBegin(glm::vec2 stagePoint) {
  UIObject* target = taker(hitTest(stagePoint));
  m_target = target;
  m_touching = true;
  EventContext stage;
  stage.sender = this;
  stage.position = stagePoint;
  if (target) stage.data = target;
  m_stageTouchBegin.call(stage);
  if (UIObject* t = m_target.get()) raise(*t, t->onTouchBegin(), stagePoint);
  return m_target.get();
}

void UIRoot::touchMove(glm::vec2 stagePoint) {
  if (!m_touching) return;
  if (UIObject* t = m_target.get()) raise(*t, t->onTouchMove(), stagePoint);
}

void UIRoot::touchEnd(glm::vec2 stagePoint) {
  if (!m_touching) return;
  m_touching = false;
  UIObject* target = m_target.get();
  m_target.reset();
  if (!target || target->isDisposed()) return;
  raise(*target, target->onTouchEnd(), stagePoint);
  if (target->isDisposed() || taker(hitTest(stagePoint)) != target) return;
  EventContext stage;
  stage.sender = this;
  stage.position = stagePoint;
  stage.data = target;
  m_stageClick.call(stage);
  if (!target->isDisposed()) target->dispatchClick();
}

UIObject* UIRoot::tap(glm::vec2 stagePoint) {
  UIObject* target = touchBegin(stagePoint);
  core::WeakRef<UIObject> ref(target);
  touchEnd(stagePoint);
  return ref.get();
}

UIObject* UIRoot::tapObject(UIObject& object) {
  return tap(object.localToGlobal({object.width() / 2, object.height() / 2}));
}

}  // namespace gui

namespace gui {

UITextInput* UIRoot::focus() const {
  UITextInput* input = m_focus.get();
  return input && !input->isDisposed() && input->onStage() ? input : nullptr;
}

void UIRoot::setFocus(UITextInput* input) { m_focus = core::WeakRef<UITextInput>(input); }

void UIRoot::typeText(const std::string& typed) {
  if (UITextInput* input = focus()) input->typeText(typed);
}

void UIRoot::deleteLast() {
  if (UITextInput* input = focus()) input->deleteLast();
}

void UIRoot::submit() {
  if (UITextInput* input = focus()) input->submit();
}

void UIRoot::scrollWheel(glm::vec2, float) {}

}  // namespace gui
