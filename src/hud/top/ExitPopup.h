#pragma once
// The HUD's exit popup: "ExitPopup" of package "ViewCom" over the whole
// screen on the top layer, asking whether to leave the card ("ExitBtn",
// choice 0), play it again ("AgainBtn", 1) or go on ("ContinueBtn", 2).
// A button first calls back with its choice and then takes the popup off
// the layer and disposes it, so the callback may destroy the HUD itself
// (choice 0 goes back to the map) without the popup being touched after.
//
// The popup object belongs to its component (UIObject::own) and is freed
// with it; callers hold it weakly.

#include <functional>

#include "platform/core/Object.h"
#include "ui/ViewCom/UI_ExitPopup.h"

class ExitPopup : public core::Object {
 public:
  /// Shows the popup; null without the package (nothing shows, nothing will call back).
  static ExitPopup* Show(std::function<void(int)> callback);

  core::WeakRef<ViewCom::UI_ExitPopup> UI_ExitPopup;   // until a choice disposes it
  std::function<void(int)> m_callback;                 // the choice, once

 private:
  ExitPopup() = default;
  void OnChoice(int choice);                           // calls back, then removes and disposes the component
};
