#pragma once
// The store window's logic: only its close button, which closes and
// destroys the window. Its redraw has nothing to show.

#include "hud/store/StoreProxy.h"
#include "platform/gui/EventListener.h"

class StoreUI;

class StoreView : public ProxyView<StoreProxy> {
 public:
  explicit StoreView(StoreUI* view);                   // binds the close button

  StoreUI* m_view;                                     // the window, which owns this view

  void update() override {}
  void destroy() override {}

 private:
  void OnCloseClick(gui::EventContext&);
};
