#pragma once
// The word warm-up's window: the component "WordFollowRead" of package
// "ViewCom" as its content and a new WordFollowReadView with every window;
// on the ui layer when opened. The unit list opens it as a word card starts;
// it closes itself with destruction once the child has read the word.
// Without the package the window is empty and its view does nothing.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_WordFollowRead.h"

class WordFollowReadUI : public BaseWindow {
 public:
  WordFollowReadUI();                  // the component, then the view (a failure is logged)

  ViewCom::UI_WordFollowRead* UI_WordFollowRead = nullptr;   // null without the package

  void open() override;                // on the ui layer, then shown
  void Init();                         // a fresh component replaces the content (nothing calls it)
};
