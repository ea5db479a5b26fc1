#pragma once
// The messages' command: asks the server for the newest page of messages
// (once the child is logged in) and tells the home hub how many are
// unread. A non-empty page replaces the held list and redraws the message
// window and the hub; an empty page keeps the old list. A failed request
// shows a toast and changes nothing. Nothing marks a message as read.

#include <vector>

#include "hud/message/MessageProxy.h"

class MessageCmd : public MessageProxy {
 public:
  MessageCmd() : MessageProxy(false) {}
  static MessageCmd& inst();                           // made on first use

  int Page_size = 10;                                  // messages asked for per request
  int CurrentPage = 1;                                 // quoted in the log of an empty page

  void UpdateMessage();                                // GET page 1 of Page_size messages
  std::vector<Vesk::API::MessageVo> GetNewMsg();       // the held messages not read, in order
  void execute() { refresh(); }                        // the window redraws in the next frame

 private:
  void OnMessage(const Vesk::API::GetMessageResponse& reply);
  void OnMessageFailed(int code, const std::string& msg);
};
