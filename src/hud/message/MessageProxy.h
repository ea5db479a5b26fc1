#pragma once
// The messages' group: the command, the window's view and the model that
// holds the last non-empty page of messages for the whole run.

#include <vector>

#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetMessageRequest.h"

class MessageModel : public IModel {
 public:
  std::vector<Vesk::API::MessageVo> Messages;         // in the server's order; empty at first
};

class MessageProxy : public Proxy {
 public:
  MessageModel* model() { return getModel<MessageModel>(); }

 protected:
  explicit MessageProxy(bool isView) : Proxy("MessageProxy", isView) {}
};
