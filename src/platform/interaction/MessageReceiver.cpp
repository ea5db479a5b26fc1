/*
 * Delivers a message by name to the components of one object: sendMessage first lists the
 * receivers as weak references, then calls receiveMessage on those still alive, which runs the
 * handler stored under that name.
 */
#include "platform/interaction/MessageReceiver.h"

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace interaction {

bool MessageReceiver::receiveMessage(std::string_view name) {
  for (auto& [handlerName, handler] : m_handlers)
    if (handlerName == name) {
      // A copy: the handler may replace itself while it runs.
      auto call = handler;
      // Return right after this call: the handler may have added to m_handlers, which would leave
      // this loop's references dangling.
      call();
      return true;
    }
  return false;
}

bool MessageReceiver::handlesMessage(std::string_view name) const {
  for (const auto& entry : m_handlers)
    if (entry.first == name) return true;
  return false;
}

void MessageReceiver::addMessageHandler(std::string name, std::function<void()> handler) {
  for (auto& entry : m_handlers)
    if (entry.first == name) {
      entry.second = std::move(handler);
      return;
    }
  m_handlers.emplace_back(std::move(name), std::move(handler));
}

int sendMessage(engine::SceneObject& recipient, std::string_view name) {
  if (name.empty() || recipient.isDestroying() || !recipient.activeInHierarchy()) return 0;
  std::vector<core::WeakRef<engine::Component>> receivers;
  for (engine::Component* c : recipient.getComponents<engine::Component>())
    if (dynamic_cast<MessageReceiver*>(c)) receivers.emplace_back(c);
  int handled = 0;
  // The recipient is not touched from here on, since a handler may destroy it. A component added
  // by a handler misses this message.
  for (const auto& ref : receivers) {
    engine::Component* c = ref.get();
    if (!c || c->isDestroying()) continue;
    if (dynamic_cast<MessageReceiver*>(c)->receiveMessage(name)) ++handled;
  }
  return handled;
}

}  // namespace interaction
