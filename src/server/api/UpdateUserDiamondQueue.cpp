#include "server/api/UpdateUserDiamondQueue.h"

#include <string>
#include <utility>

#include "platform/core/Dispatcher.h"
#include "platform/core/Statics.h"

namespace Vesk::API {

// Ends the queue's hold on one upload: at its event, or when the request is
// freed without one (the handlers that carry the ticket go with it). Freed
// during a dispatch or a refresh's clean-up, it moves the queue on from the
// dispatcher rather than connecting the next request in the middle of that.
struct UpdateUserDiamondQueue::Ticket {
  Ticket(std::weak_ptr<UpdateUserDiamondQueue> queue, std::uint64_t serial) : queue(std::move(queue)), serial(serial) {}
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;
  ~Ticket() {
    if (ended) return;
    core::Dispatcher::main().post([queue = queue, serial = serial] {
      if (auto q = queue.lock()) q->Release(serial);
    });
  }

  void end() {
    if (ended) return;
    ended = true;
    if (auto q = queue.lock()) q->Release(serial);
  }

  std::weak_ptr<UpdateUserDiamondQueue> queue;
  std::uint64_t serial;
  bool ended = false;
};

UpdateUserDiamondQueue& UpdateUserDiamondQueue::Instance() {
  static std::shared_ptr<UpdateUserDiamondQueue> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_shared<UpdateUserDiamondQueue>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void UpdateUserDiamondQueue::Send(std::shared_ptr<UpdateUserDiamondRequest> request) {
  if (!request) return;
  m_waiting.push_back(std::move(request));
  StartNext();
}

void UpdateUserDiamondQueue::StartNext() {
  if (m_busy || m_waiting.empty()) return;
  auto request = std::move(m_waiting.front());
  m_waiting.pop_front();
  m_busy = true;
  const std::uint64_t serial = ++m_serial;
  auto ticket = std::make_shared<Ticket>(weak_from_this(), serial);
  request->OnConnectSuccessed.add([ticket](const UpdateUserDiamondResponse&) { ticket->end(); });
  request->OnConnectFailed.add([ticket](int, const std::string&) { ticket->end(); });
  ticket.reset();
  // Without the network this fails at once and the next one starts inside it.
  request->Connect();
}

void UpdateUserDiamondQueue::Release(std::uint64_t serial) {
  if (!m_busy || serial != m_serial) return;
  m_busy = false;
  StartNext();
}

}  // namespace Vesk::API
