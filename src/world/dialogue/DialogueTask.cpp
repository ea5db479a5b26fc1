/*
 * Gives BubbleLineTask access to a UI_DialoguePop held weakly, so a waiting line does not keep the
 * bubble alive.
 */
#include "world/dialogue/DialogueTask.h"

std::shared_ptr<DialogueTask> DialogueTask::Create(std::string content, ViewCom::UI_DialoguePop* pop) {
  auto task = std::make_shared<DialogueTask>(std::move(content), pop);
  task->listen();
  return task;
}

gui::UIComponent* DialogueTask::bubble() const {
  ViewCom::UI_DialoguePop* pop = m_pop.get();
  // A disposed bubble counts as missing, even while the weak reference still finds it.
  return pop && !pop->isDisposed() ? pop : nullptr;
}

gui::Controller* DialogueTask::bubbleC1() const {
  ViewCom::UI_DialoguePop* pop = m_pop.get();
  return pop && !pop->isDisposed() ? pop->c1 : nullptr;
}

gui::UIRichText* DialogueTask::bubbleContent() const {
  ViewCom::UI_DialoguePop* pop = m_pop.get();
  return pop && !pop->isDisposed() ? pop->Content : nullptr;
}
