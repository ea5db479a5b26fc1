#pragma once
// The child's own page (module window): the "Mine" component of the package
// "ViewCom" as its content and a new MineView with every window; the view
// also builds the bought-courses panel that lives on the same window.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Mine.h"

class MineUI : public BaseWindow {
 public:
  MineUI();                                            // creates UI_Mine, then the view

  ViewCom::UI_Mine* UI_Mine = nullptr;                 // null without the package

  void open() override;                                // on the ui layer, then shown
};
