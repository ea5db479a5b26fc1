#pragma once
// A short message near the bottom of the screen, on the named queue
// "Toast": each toast shows for exactly one second, fading from opaque to
// transparent with an exponential ease-in, and the next one starts only
// when it is gone. Ten toasts asked for at once take ten seconds.

#include <string>

#include "framework/tasks/ActionTask.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_Toast.h"

class Toast : public ActionTask {
 public:
  explicit Toast(std::string context);
  void run() override;

  ViewCom::UI_Toast* UI_Toast() const { return m_toast.get(); }   // while shown
  std::string m_context;

 private:
  core::WeakRef<ViewCom::UI_Toast> m_toast;
};
