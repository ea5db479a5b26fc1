#pragma once
// The replay map's window: the component "StartMapLearn" of package
// "ViewCom" (the course map's screen) as its content and a new
// MapVoiceReplayView with every window; on the ui layer when opened. The
// home hub opens it in landscape; leaving for the hub closes it with
// destroy, so each opening builds a new window and view. Without the
// package the window is empty and the view passes every operation by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_StartMapLearn.h"

class MapVoiceReplayUI : public BaseWindow {
 public:
  MapVoiceReplayUI();                                  // the component, then the view (a failure is logged)

  ViewCom::UI_StartMapLearn* UI_StartMapLearn = nullptr;   // null without the package

  void open() override;                                // on the ui layer, then shown
};
