#pragma once
// The receive alert: a small full-screen popup on the top layer whose page
// (what it says and which buttons it offers) is chosen by its type, the
// index of its controller "c1". Done, Close and BuyBtn all take it down.
// Like the other alerts it is owned by its component and lives exactly as
// long as it is shown. Nothing in the game opens it yet.

#include "platform/core/Object.h"
#include "ui/ViewCom/UI_ReceiveAlert.h"

class ReceiveAlertPopup : public core::Object {
 public:
  /// Shows the alert on page `type`; the result lives while it is shown (null without the package).
  static ReceiveAlertPopup* Show(int type);

  ViewCom::UI_ReceiveAlert* ReceiveAlert = nullptr;

  void Close();                                        // off its layer and disposed; again: nothing

 private:
  ReceiveAlertPopup() = default;
};
