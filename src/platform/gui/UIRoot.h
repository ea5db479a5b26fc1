#pragma once
// The root of the UI tree: the stage. Its size is the design size (1080 x
// 1920 unless set otherwise); everything connected to it is on stage.

#include "platform/gui/UIComponent.h"

namespace gui {

class UIRoot : public UIComponent {
 public:
  static UIRoot& inst();                                 // the current runtime's root

  void setContentScaleFactor(int designWidth, int designHeight);   // the design size
};

}  // namespace gui
