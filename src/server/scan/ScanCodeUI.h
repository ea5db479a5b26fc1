#pragma once
// The magic-card scan window: the "ScanCode" component of the package
// "ViewCom" (the camera picture and a close button) as its content and a
// new ScanCodeView with every window, on the top layer over everything.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_ScanCode.h"

class ScanCodeUI : public BaseWindow {
 public:
  ScanCodeUI();                                // creates UI_ScanCode, then the view

  ViewCom::UI_ScanCode* UI_ScanCode = nullptr; // null without the package

  void Init();                                 // a new scan component as the content
  void open() override;                        // on the top layer, then shown
};
