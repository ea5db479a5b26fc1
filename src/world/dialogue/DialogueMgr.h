#pragma once
// The screen bubble: one UI_DialoguePop on the top layer (at 500, 800)
// whose lines are spoken one after another on the main task queue (see
// DialogueTask). The bubble catches touches exactly while it shows a line
// (c1 "显示"); it starts on its hidden page. A plain singleton; without the ViewCom package the lines
// are still spoken, with no bubble.

#include <functional>
#include <string>
#include <vector>

#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_DialoguePop.h"

class DialogueMgr : public Singletion<DialogueMgr> {
 public:
  DialogueMgr();

  /// Shows the bubble and queues the line, then `callback` (when set) to run once the line has ended.
  void Start(const std::string& content, std::function<void()> callback);
  /// Queues the lines in order, then `callback`; the bubble's visibility stays as it is.
  void Start(const std::vector<std::string>& contents, std::function<void()> callback);
  /// Drops every waiting task of the main queue (other subsystems' too) and hides the bubble; the line
  /// being spoken ends by itself.
  void StopAll();

  ViewCom::UI_DialoguePop* UI_DialoguePop() const { return m_pop.get(); }   // null without the package

 private:
  void queueLine(const std::string& content);
  static void queueCallback(std::function<void()> callback);

  core::WeakRef<ViewCom::UI_DialoguePop> m_pop;
};
