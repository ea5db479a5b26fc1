/*
 * Runs a transition as a task, ended by whichever comes first: the play callback or a watch timer
 * that also notices a lost owner. Both call finish, where m_finished lets only the first one
 * through to exit.
 */
#include "framework/ui/UIAnimationTask.h"

#include "platform/gui/UIComponent.h"

UIAnimationTask::UIAnimationTask(gui::Transition* transition)
    : m_transition(transition), m_owner(transition ? &transition->owner() : nullptr) {}

void UIAnimationTask::run() {
  gui::UIComponent* owner = m_owner.get();
  if (!m_transition || !owner || owner->isDisposed()) {
    exit();
    return;
  }
  std::weak_ptr<UIAnimationTask> weak = std::static_pointer_cast<UIAnimationTask>(shared_from_this());
  m_transition->play([weak] {
    if (auto self = weak.lock()) self->finish();
  });
  // Checked once per frame: a transition whose component went away never completes.
  m_watch = Timer::Register(0.0001f, [weak] {
    auto self = weak.lock();
    if (!self) return;
    gui::UIComponent* o = self->m_owner.get();
    // The owner is tested first, so the raw transition pointer is not touched once its component
    // is gone.
    if (!o || o->isDisposed() || !self->m_transition->playing()) self->finish();
  }, true, nullptr, true);
}

void UIAnimationTask::finish() {
  if (m_finished) return;
  m_finished = true;
  Timer::Cancel(m_watch);
  m_watch.reset();
  exit();
}
