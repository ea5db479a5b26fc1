#pragma once
// The short-sentence card's window: the component "ShortSentenceCard" of
// package "ViewCom" as its content and a new ShortSentenceCardView (which
// makes the two variant views) with every window; on the ui layer when
// opened. The HUD opens it when a phrase game starts and closes it with
// the other game windows. Without the package the window is empty and
// every operation of the command passes it by.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_ShortSentenceCard.h"

class ShortSentenceCardUI : public BaseWindow {
 public:
  ShortSentenceCardUI();                               // the component, then the view (a failure is logged)

  ViewCom::UI_ShortSentenceCard* UI_ShortSentenceCard = nullptr;   // null without the package

  void open() override;                                // on the ui layer, then shown
  void Init();                                         // a fresh component replaces the content (nothing calls it)
};
