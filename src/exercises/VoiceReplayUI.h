#pragma once
// The voice replay's window: the component "VoiceReplay" of package
// "ViewCom" as its content and a new VoiceReplayView with every window; on
// the ui layer when opened. The replay course map opens it for the card
// the child taps; its close button and the back key close it with
// destruction. Without the package the window is empty and its view
// passes every refresh by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_VoiceReplay.h"

class VoiceReplayUI : public BaseWindow {
 public:
  VoiceReplayUI();                     // the component, then the view (a failure is logged)

  ViewCom::UI_VoiceReplay* UI_VoiceReplay = nullptr;   // null without the package

  void open() override;                // on the ui layer, then shown
};
