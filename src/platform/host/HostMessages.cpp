/*
 * Keeps receivers in a map by name and hands them messages from tasks posted to the main
 * dispatcher. send only moves its texts into such a task, so sending never touches the unguarded
 * map. Receivers are looked up at delivery, so one added after a send but before its task runs
 * still gets the message.
 */
#include "platform/host/HostMessages.h"

#include <map>
#include <vector>

#include "platform/core/Dispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace host {
namespace {

std::map<std::string, std::vector<HostMessages::Receiver>> g_receivers;
bool g_resetRegistered = false;

void deliver(const std::string& name, const std::string& method, const std::string& text) {
  std::vector<HostMessages::Receiver> receivers;
  if (auto it = g_receivers.find(name); it != g_receivers.end()) {
    // Pruning may leave an empty list under the name, which then counts as no receiver.
    std::erase_if(it->second, [](const HostMessages::Receiver& r) { return !r.alive(); });
    receivers = it->second;   // a receiver may add or remove others while it runs
  }
  if (receivers.empty()) {
    core::Log::warning("[Host] no receiver " + name + " for " + method);
    return;
  }
  // Runs over the copy, so a receiver removed by an earlier one still gets this message.
  for (const auto& receiver : receivers) receiver(method, text);
}

}  // namespace

void HostMessages::addReceiver(const std::string& name, Receiver receiver) {
  core::registerResetOnce(g_resetRegistered, [] { g_receivers.clear(); });
  g_receivers[name].push_back(std::move(receiver));
}

void HostMessages::removeReceiver(const std::string& name, const Receiver& receiver) {
  auto it = g_receivers.find(name);
  if (it == g_receivers.end()) return;
  std::erase(it->second, receiver);
  if (it->second.empty()) g_receivers.erase(it);
}

void HostMessages::send(std::string name, std::string method, std::string text) {
  core::Dispatcher::main().post([name = std::move(name), method = std::move(method), text = std::move(text)] {
    deliver(name, method, text);
  });
}

}  // namespace host
