#pragma once
// Messages by handler name: a component that derives from MessageReceiver
// registers its handlers by name (usually in its constructor), and
// sendMessage calls every handler of that name on the recipient object's
// live components, in component order. There is no reflection: a name that
// no component registered reaches nobody and is not an error.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

namespace interaction {

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;

  /// Calls this receiver's handler named `name`; false when it has none.
  bool receiveMessage(std::string_view name);
  /// True when a handler of that name is registered.
  bool handlesMessage(std::string_view name) const;

 protected:
  /// Registers (or replaces) the handler called for messages named `name`.
  void addMessageHandler(std::string name, std::function<void()> handler);

 private:
  std::vector<std::pair<std::string, std::function<void()>>> m_handlers;
};

/// Sends `name` to every receiving component of `recipient` (an inactive or
/// dying object gets nothing); returns how many handlers ran. Handlers may
/// destroy components or the object itself: the ones gone are skipped.
int sendMessage(engine::SceneObject& recipient, std::string_view name);

}  // namespace interaction
