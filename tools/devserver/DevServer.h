#pragma once
// The development backend: one HTTP (or HTTPS) server that speaks the
// whole protocol of the game's outside services on one address:
//
//   /common/..., /api/v1/...       the content-and-account server (Wire.h)
//   /store/<path>                  the content store (packages below /store/android2018/)
//   /gifts/<name>                  the gift pictures
//   /v1/service/v1/ise             speech evaluation (Evaluation.h)
//   /oauth/2.0/token, /text2audio, /server_api   speech token, synthesis, recognition
//
// start() reads the data folder, binds and serves on threads of its own;
// stop() (and the destructor) ends the server and joins them. One log line
// per request: the method, the path without its query, and the status;
// no header, query or body is ever logged, since they carry tokens, keys,
// codes and phone numbers.

#include <cstdint>
#include <memory>
#include <string>

#include "Backend.h"
#include "Options.h"

namespace devserver {

class DevServer {
 public:
  /// `clock` gives Unix seconds (default: the system clock); `log` takes each log line (default: stderr).
  explicit DevServer(Options options, Clock clock = {}, LogSink log = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  /// Reads the data folder, binds and starts serving; false with `error` when any of it fails.
  bool start(std::string& error);
  void stop();

  int port() const;                 // the bound port (the chosen one for port 0); 0 before start
  std::string baseUrl() const;      // scheme, address and port, no trailing "/"

  /// For in-process tests, with the leave_unpaid setting: confirms the
  /// payment of an order as a payment provider would, whenever the test
  /// chooses (there is deliberately no HTTP route for it: no client can pay
  /// by asking). False when no order is there to confirm or before start.
  bool markOrderPaid(int orderId);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace devserver
