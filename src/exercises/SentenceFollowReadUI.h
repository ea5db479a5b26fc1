#pragma once
// The sentence warm-up's window: the component "SentenceFollowRead" of package
// "ViewCom" as its content and a new SentenceFollowReadView with every window;
// on the ui layer when opened. The unit list opens it as a phrase card starts;
// it closes itself with destruction once the child has read the sentence.
// Without the package the window is empty and its view does nothing.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_SentenceFollowRead.h"

class SentenceFollowReadUI : public BaseWindow {
 public:
  SentenceFollowReadUI();                  // the component, then the view (a failure is logged)

  ViewCom::UI_SentenceFollowRead* UI_SentenceFollowRead = nullptr;   // null without the package

  void open() override;                // on the ui layer, then shown
  void Init();                         // a fresh component replaces the content (nothing calls it)
};
