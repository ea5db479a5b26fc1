#pragma once
// The my-gifts window's logic: the collected gifts (picture and name) with
// their total, the claim button (the gift claim window when there is
// something to claim) and the ways out (the back button and the back key
// close the module).

#include "hud/gift/Gift_PProxy.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"

class Gift_PUI;

class Gift_PView : public ProxyView<Gift_PProxy> {
 public:
  explicit Gift_PView(Gift_PUI* view);                 // binds the members and the back key, then asks

  Gift_PUI* m_view;                                    // the window, which owns this view

  void update() override;                              // the number of items and the total
  void destroy() override;                             // lets go of the back key

 private:
  void Close();                                        // closes and disposes the module
  void OnBackClick(gui::EventContext&) { Close(); }
  void OnGetClick(gui::EventContext&);
  void RenderItem(int index, gui::UIObject& item);
};
