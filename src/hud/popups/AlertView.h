#pragma once
// The standard alert: a message with one confirming button ("Done",
// answering 0), full screen on the top layer, above the module windows.
// AlertSView adds a second button ("Cancel", answering 1). Alerts are not
// modules: each is owned by its component and lives exactly as long as it
// is on screen; several stack, the newest on top. A button removes and
// disposes the component first, then calls the callback, so the callback
// may open another alert or close the screen below. Alerts do not take the
// back key.

#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "ui/ViewCom/UI_Alert.h"
#include "ui/ViewCom/UI_AlertS.h"

class AlertView : public core::Object {
 public:
  using Callback = std::function<void(int)>;

  /// Shows an alert; the result lives while it is shown (null without the package).
  static AlertView* Show(std::string content, Callback callback = nullptr);

  ViewCom::UI_Alert* UI_Alert = nullptr;
  Callback m_callback;

  void onDoneClick();

 private:
  AlertView() = default;
};

class AlertSView : public core::Object {
 public:
  using Callback = std::function<void(int)>;

  static AlertSView* Show(std::string content, Callback callback = nullptr);

  ViewCom::UI_AlertS* UI_AlertS = nullptr;
  Callback m_callback;

  void onDoneClick();
  void onCancelClick();

 private:
  AlertSView() = default;
  void closeWith(int answer);
};
