#pragma once
// One coach-mark step on the main task queue: the frame of GuideMgr moves
// onto a UI target and the step waits for the child's tap; its key (the
// step's own settings key) then holds "guided", so the step never shows
// again on this device.
//
// Not opaque: the step listens to clicks on the target from construction
// on, and the child taps the target itself through the frame. Opaque: the
// frame takes the tap. A step whose key is already set, or whose target is
// tapped before its turn, has ended before it runs: it only remembers
// that and exits at once, showing nothing, when the queue reaches it. So
// every step exits exactly once and never holds the queue. A step whose
// target has gone by its turn logs that and exits too.
//
// Make it with std::make_shared and start() it. Main thread only.

#include <string>

#include "framework/tasks/TaskBase.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"

class GuideTask : public TaskBase, public core::Object {
 public:
  static constexpr const char* GuidedValue = "guided";

  /// Ends at once when Index's key is set; otherwise, unless IsOpaque, listens to clicks on Target.
  GuideTask(gui::UIObject* Target, std::string Index, bool IsOpaque);
  ~GuideTask() override;

  /// Shows the coach mark on the target (an ended step exits at once instead).
  void run() override;
  /// Ends the step once: "guided" under the key, no more listening; a running step hides the mark and exits.
  void End();

  core::WeakRef<gui::UIObject> m_Target;   // what the child is to tap
  std::string m_Index;                     // the step's settings key
  bool m_IsOpaque = false;                 // the frame takes the tap instead of the target

  bool ended() const { return m_ended; }

 private:
  void OnTargetClick(gui::EventContext& context);
  void Unlisten();

  bool m_ended = false;
  bool m_running = false;
  bool m_listening = false;
  gui::EventHandler m_targetClick;   // kept: the same handler is removed that was added
};
