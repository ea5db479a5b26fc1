#pragma once
// The message window's logic: the list of held messages (title, text,
// time), the detail of the one clicked, and the ways out (the close
// button and the back key close the module; the hot area and the detail's
// close button close the detail).

#include <optional>

#include "hud/message/MessageProxy.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"

class MessageUI;

class MessageView : public ProxyView<MessageProxy> {
 public:
  explicit MessageView(MessageUI* view);               // binds the window's members and the back key

  MessageUI* m_view;                                   // the window, which owns this view
  std::optional<Vesk::API::MessageVo> CurrenMsg;       // the message of the detail panel, once one was clicked

  void update() override;                              // the detail, then the list's length
  void destroy() override;                             // lets go of the back key

 private:
  void Close();                                        // closes and disposes the module
  void CloseDetail();
  void RenderItem(int index, gui::UIObject& item);
  void OnClickItem(gui::EventContext& context);
  void OnCloseClick(gui::EventContext&) { Close(); }
  void OnCloseDetailClick(gui::EventContext&) { CloseDetail(); }
};
