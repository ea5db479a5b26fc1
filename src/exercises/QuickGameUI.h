#pragma once
// The magic-card HUD's window: the component "QuickGame" of package
// "ViewCom" as its content and a new QuickGameView with every window; on
// the ui layer when opened. The scanner opens it after a scan and closes,
// destroys and reopens it after every further scan; leaving the mode
// closes and destroys it. Without the package the window is empty and its
// view passes every event by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_QuickGame.h"

class QuickGameUI : public BaseWindow {
 public:
  QuickGameUI();                       // the component, then the view (a failure is logged)

  ViewCom::UI_QuickGame* UI_QuickGame = nullptr;   // null without the package

  void open() override;                // on the ui layer, then shown
  void Init();                         // a fresh component replaces the content (nothing calls it)
};
