/*
 * Supplies BubbleLineTask with the parts of a UI_DialoguePop2 through overrides that look the
 * bubble up afresh on each call. Nothing is cached, so a bubble lost while the line waits is
 * noticed.
 */
#include "world/dialogue/Dialogue3DTask.h"

#include "platform/core/Log.h"

std::shared_ptr<Dialogue3DTask> Dialogue3DTask::Create(std::string content, ViewCom::UI_DialoguePop2* pop) {
  auto task = std::make_shared<Dialogue3DTask>(std::move(content), pop);
  task->listen();
  return task;
}

gui::UIComponent* Dialogue3DTask::bubble() const {
  ViewCom::UI_DialoguePop2* pop = uI_DialoguePop2.get();
  // Null stands for both cases: the object is gone, or it still exists but has been disposed.
  return pop && !pop->isDisposed() ? pop : nullptr;
}

gui::Controller* Dialogue3DTask::bubbleC1() const {
  ViewCom::UI_DialoguePop2* pop = uI_DialoguePop2.get();
  return pop && !pop->isDisposed() ? pop->c1 : nullptr;
}

gui::UIRichText* Dialogue3DTask::bubbleContent() const {
  ViewCom::UI_DialoguePop2* pop = uI_DialoguePop2.get();
  return pop && !pop->isDisposed() ? pop->Content : nullptr;
}

void Dialogue3DTask::beforeShow() {
  if (gui::UIComponent* pop = bubble()) pop->setVisible(true);
}

void Dialogue3DTask::beforeRemovalEnd() { core::Log::error("onRemovedFromStage--->" + m_content); }
