#pragma once
// One queued job of the resource manager: it knows its path, runs itself
// on a host component once started, raises OnDone exactly once when it has
// finished (on a later frame than its start), and then hands its result to
// the caller in Complete().

#include <string>

#include "platform/core/Multicast.h"

namespace engine {
class Component;
}

namespace Vesk::Loader {

class ILoadRequest {
 public:
  using DoneEvent = core::Multicast<ILoadRequest&>;

  virtual ~ILoadRequest() = default;

  virtual const std::string& RelativePath() const = 0;
  virtual void RelativePath(std::string path) = 0;
  virtual DoneEvent& OnDone() = 0;
  virtual void OnDone(DoneEvent handlers) = 0;
  /// Starts the transfer as a step routine on `host`; its first step runs at once.
  virtual void Start(engine::Component& host) = 0;
  /// Calls the caller's callback with the result (empty after a failure).
  virtual void Complete() = 0;
};

}  // namespace Vesk::Loader
