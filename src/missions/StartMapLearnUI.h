#pragma once
// The course map's window: the component "StartMapLearn" of package
// "ViewCom" as its content and a new StartMapLearnView with every window;
// on the ui layer when opened. The home hub opens it in landscape; the HUD
// and the card missions reopen it when a card ends. Starting a card and
// leaving for the hub close it with destroy, so each opening builds a new
// window and view. Without the package the window is empty and the view
// passes every operation by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_StartMapLearn.h"

class StartMapLearnUI : public BaseWindow {
 public:
  StartMapLearnUI();                                   // the component, then the view (a failure is logged)

  ViewCom::UI_StartMapLearn* UI_StartMapLearn = nullptr;   // null without the package

  void open() override;                                // on the ui layer, then shown
  void close() override { BaseWindow::close(); }
  void Dispose() override { BaseWindow::Dispose(); }
  void Init();                                         // a fresh component replaces the content (nothing calls it)
};
