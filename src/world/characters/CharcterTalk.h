#pragma once
// A talking bubble on a character, kept for the scenes that carry it: its
// speech, timer and stage-click operations do nothing, so a bubble shows
// whatever its scene put in it. Stop and the holder's removal from the
// stage only log. A click on the bubble goes no further up the UI: the
// toolkit already ends a touch at the first object that takes it, so the
// bubble's click handler has nothing left to stop.

#include <functional>
#include <string>
#include <vector>

#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/gui/EventListener.h"

namespace ViewCom {
class UI_DialoguePop;
}

class CharcterTalk : public engine::Component {
 public:
  core::WeakRef<ViewCom::UI_DialoguePop> uI_DialoguePop;   // the bubble, set in the scene
  std::vector<std::string> m_Content;
  std::function<void()> m_callback;
  int m_index = 0;
  Timer::Ptr m_timer;

  /// Does nothing (the bubble keeps what it shows; the callback is not called).
  void Speak(const std::vector<std::string>& content, std::function<void()> callback);
  /// Does nothing.
  void OnTimer();
  /// Does nothing.
  void onStageClick(gui::EventContext& context);
  /// Logs "Stop".
  void Stop();
  /// The holder left the stage: logs "onRemovedFromStage".
  void onRemovedFromStage(gui::EventContext& context);
  /// The bubble's click: ends there (the toolkit stops a touch at its taker).
  void onDialoguePopClick(gui::EventContext& context);
};
