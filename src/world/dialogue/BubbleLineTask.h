#pragma once
// One spoken line in a speech bubble, as a step of the main task queue:
// when its turn comes it fits the bubble's Content to the line, shows the
// bubble (c1 "显示"), has the line synthesised (voice Duyaya) and plays the
// clip on the sound service; the line ends when the clip's length has run
// out, when no clip comes back, at a touch anywhere on the stage, or when
// the bubble leaves the stage. Ending hides the bubble (c1 "隐藏") and lets
// the queue go on.
//
// A line can end before its turn (its bubble left the stage while it
// waited): it then only remembers that, and finishes at once without
// showing anything when the queue reaches it, so it exits exactly once and
// never holds the queue. The screen and the 3D bubble derive from it.
//
// Make one with Create (a shared object that listens to its bubble).

#include <memory>
#include <string>

#include "framework/timers/Timer.h"
#include "framework/tasks/TaskBase.h"
#include "platform/engine/AudioClip.h"
#include "platform/gui/Controller.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRoot.h"

class BubbleLineTask : public TaskBase {
 public:
  ~BubbleLineTask() override;

  std::string m_content;        // the line
  Timer::Ptr m_timer;           // the end of the speech; null before the clip
  bool IsStop = false;          // the line has ended

  void run() override;          // shows and speaks the line; an ended line exits at once
  /// Ends the line (once): c1 "隐藏", no more listening, and the task exits when the queue runs it.
  void Stop();

  /// The speech hub's answer: plays the clip and times the line, or ends it when there is none.
  void onSpeech(std::shared_ptr<engine::AudioClip> clip);
  void onStageTouch(gui::EventContext& context);      // ends the line and its sound
  void onRemovedFromStage(gui::EventContext& context); // ends the line and its sound

  /// Makes `bubble` catch touches exactly while `c1` shows "显示", from every later page change on.
  static void OpaqueWhileShown(gui::UIComponent& bubble, gui::Controller& c1);

 protected:
  explicit BubbleLineTask(std::string content) : m_content(std::move(content)) {}
  /// Starts listening to the bubble's removal; Create calls it once the task is shared.
  void listen();

  virtual gui::UIComponent* bubble() const = 0;
  virtual gui::Controller* bubbleC1() const = 0;
  virtual gui::UIRichText* bubbleContent() const = 0;
  virtual void beforeShow() {}          // the 3D bubble shows itself here
  virtual void beforeRemovalEnd() {}    // the 3D bubble logs here

 private:
  void endBySkip();                      // a touch or the removal: timer, line and sound end
  void unlisten();

  bool m_running = false;                        // the queue has run it
  gui::EventHandler m_touch, m_removal;          // bound weakly to this task
  core::WeakRef<gui::UIRoot> m_stage;            // whose touches are heard while shown
  core::WeakRef<gui::UIComponent> m_listened;    // the bubble whose removal is heard
};
