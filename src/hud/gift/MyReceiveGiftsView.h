#pragma once
// The received-gifts window's logic: one row per shipment with the number
// of gifts in it and its own list of gifts (picture, name, count), "无"
// when there is none, and the ways out (the close button and the back key
// close the module). It asks the server once, as it is made; a failure
// leaves the rows as they were.

#include <vector>

#include "hud/gift/MyReceiveGiftsProxy.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"
#include "server/api/catalogue/GetGiftRecievedListRequest.h"

class MyReceiveGiftsUI;

class MyReceiveGiftsView : public ProxyView<MyReceiveGiftsProxy> {
 public:
  explicit MyReceiveGiftsView(MyReceiveGiftsUI* view);   // binds the members and the back key, then asks

  MyReceiveGiftsUI* m_view;                            // the window, which owns this view
  std::vector<Vesk::API::GiftRecievedVo> receiveGifts;   // the shipments in the server's order
  Vesk::API::GiftRecievedVo CurrentGiftRecieved;       // the shipment of the row rendered last

  void update() override;                              // the page and the number of rows
  void destroy() override;                             // lets go of the back key

 private:
  void Close();                                        // closes and disposes the module
  void OnCloseClick(gui::EventContext&) { Close(); }
  void RenderRow(int index, gui::UIObject& item);
  void RenderGift(const gui::UIObject* row, int index, gui::UIObject& item);
  void OnReceived(const Vesk::API::GetGiftRecievedListResponse& reply);
  void OnReceiveFailed(int code, const std::string& msg);
};
