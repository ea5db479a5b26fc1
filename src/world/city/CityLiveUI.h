#pragma once
// The city view's window: a frame without a content component and a new
// CityLiveView with every window, so the module can be opened and closed
// before it has anything to show.

#include "framework/module/BaseWindow.h"

class CityLiveUI : public BaseWindow {
 public:
  CityLiveUI();                                        // builds the view; no content

  void Init() {}                                       // nothing to bind
  void open() override;                                // on the ui layer, then shown
};
