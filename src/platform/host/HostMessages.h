#pragma once
// Messages from the host: the host addresses a receiver by its name (the
// name of the scene object that carries it) and names a method, with one
// text (empty when the host sends none). send() may be called on any
// thread; each message is delivered on the main thread, through the
// main-thread dispatcher, in a later frame than the one that sent it, to
// every live receiver registered under that name, in order of
// registration. A message that finds no receiver is logged as a warning
// "[Host] no receiver {name} for {method}". Texts are never logged (they
// carry login codes and tokens). A receiver whose target is gone is
// skipped and dropped. Receivers go with the other statics.

#include <string>

#include "platform/core/Handler.h"

namespace host {

class HostMessages {
 public:
  using Receiver = core::Handler<const std::string&, const std::string&>;   // (method, text)

  static void addReceiver(const std::string& name, Receiver receiver);     // main thread
  static void removeReceiver(const std::string& name, const Receiver& receiver);   // main thread
  static void send(std::string name, std::string method, std::string text = {});   // any thread
};

}  // namespace host
