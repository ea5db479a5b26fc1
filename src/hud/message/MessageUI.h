#pragma once
// The message window: the "Message" component of the package "ViewCom"
// as its content and a new MessageView with every window. Opening it shows
// what the model holds; it does not ask the server.

#include "framework/module/BaseWindow.h"
#include "ui/ViewCom/UI_Message.h"

class MessageUI : public BaseWindow {
 public:
  MessageUI();                                         // creates UI_Message, then the view

  ViewCom::UI_Message* UI_Message = nullptr;           // null without the package

  void open() override;                                // on the ui layer, then shown
};
