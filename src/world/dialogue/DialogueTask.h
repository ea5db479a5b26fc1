#pragma once
// A line of the screen bubble (DialogueMgr's UI_DialoguePop) on the main
// task queue; the line's protocol is BubbleLineTask's. DialogueMgr makes
// the bubble visible before it queues the line; the bubble leaving the
// stage ends the line.

#include <memory>
#include <string>

#include "ui/ViewCom/UI_DialoguePop.h"
#include "world/dialogue/BubbleLineTask.h"

class DialogueTask : public BubbleLineTask {
 public:
  /// A line for `pop`, already listening for the bubble's removal from the stage.
  static std::shared_ptr<DialogueTask> Create(std::string content, ViewCom::UI_DialoguePop* pop);
  /// Use Create: a task made otherwise does not hear its bubble leave the stage.
  DialogueTask(std::string content, ViewCom::UI_DialoguePop* pop) : BubbleLineTask(std::move(content)), m_pop(pop) {}

  core::WeakRef<ViewCom::UI_DialoguePop> m_pop;   // the bubble it fills

 protected:
  gui::UIComponent* bubble() const override;
  gui::Controller* bubbleC1() const override;
  gui::UIRichText* bubbleContent() const override;
};
