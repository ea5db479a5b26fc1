#pragma once
// The unit list's window: the component "LearnAndStartNew" of package
// "ViewCom" (the grade's cards as a list, unit by unit) as its content and
// a new StartToLearnView with every window; on the ui layer when opened.
// Nothing opens it; the screens that return to the course map close it
// with destroy. Without the package the window is empty and the view
// passes every operation by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_LearnAndStartNew.h"

class StartToLearnUI : public BaseWindow {
 public:
  StartToLearnUI();                                    // the component, then the view (a failure is logged)

  ViewCom::UI_LearnAndStartNew* UI_StartToLearn = nullptr;   // null without the package

  void open() override;                                // on the ui layer, then shown
  void Init();                                         // a new content in place of the old one
};
