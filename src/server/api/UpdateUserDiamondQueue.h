#pragma once
// The account's currency uploads, one at a time. Each upload adds amounts
// and its reply carries the new totals: sent side by side, the server may
// apply a later one first and the earlier reply, arriving last, would leave
// the display on stale totals. One after the other, each reply reflects
// every earlier upload and the last reply wins. Every credit (win screen,
// wheel, gifts, coin-to-diamond) goes through here, via TopCmd::SetMoney.
//
// Send takes the request with its handlers (subscribed before or after
// Send); the queue adds its own and connects the request once every
// earlier one has ended: with a reply, with a failure, or silently (a 401
// whose refresh ended the login drops the request; the queue moves on, in
// the next frame, once the request is freed). The request itself never
// resends a lost or timed-out attempt (UpdateUserDiamondRequest), and the
// queue does not either: the server may already have applied it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "server/api/catalogue/UpdateUserDiamondRequest.h"

namespace Vesk::API {

class UpdateUserDiamondQueue : public std::enable_shared_from_this<UpdateUserDiamondQueue> {
 public:
  static UpdateUserDiamondQueue& Instance();          // made on first use, reset with the statics

  void Send(std::shared_ptr<UpdateUserDiamondRequest> request);   // connects it now when idle, else after the earlier ones
  bool Busy() const { return m_busy; }                 // an upload is in flight
  std::size_t Waiting() const { return m_waiting.size(); }   // uploads queued behind the one in flight

 private:
  struct Ticket;
  void StartNext();
  void Release(std::uint64_t serial);

  std::deque<std::shared_ptr<UpdateUserDiamondRequest>> m_waiting;
  bool m_busy = false;
  std::uint64_t m_serial = 0;                          // of the upload in flight
};

}  // namespace Vesk::API
