#pragma once
// A line of the 3D bubble (Dialogue3DMgr's UI_DialoguePop2) on the main
// task queue; the line's protocol is BubbleLineTask's. It makes the bubble
// visible itself when its turn comes, and logs an error when the bubble
// leaves the stage before the line has ended.

#include <memory>
#include <string>

#include "ui/ViewCom/UI_DialoguePop2.h"
#include "world/dialogue/BubbleLineTask.h"

class Dialogue3DTask : public BubbleLineTask {
 public:
  /// A line for `pop`, already listening for the bubble's removal from the stage.
  static std::shared_ptr<Dialogue3DTask> Create(std::string content, ViewCom::UI_DialoguePop2* pop);
  /// Use Create: a task made otherwise does not hear its bubble leave the stage.
  Dialogue3DTask(std::string content, ViewCom::UI_DialoguePop2* pop)
      : BubbleLineTask(std::move(content)), uI_DialoguePop2(pop) {}

  core::WeakRef<ViewCom::UI_DialoguePop2> uI_DialoguePop2;   // the bubble it fills

 protected:
  gui::UIComponent* bubble() const override;
  gui::Controller* bubbleC1() const override;
  gui::UIRichText* bubbleContent() const override;
  void beforeShow() override;
  void beforeRemovalEnd() override;
};
