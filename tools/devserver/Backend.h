#pragma once
// What every endpoint shares: the settings, the clock, the log, the
// scripted replies and the state with its lock. Handlers run on the HTTP
// server's threads; each takes `mutex` for as long as it reads or changes
// the state, and calls changed() after a change so that a saving server
// writes the state file.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "Accounts.h"
#include "Options.h"
#include "Router.h"
#include "Scripted.h"
#include "State.h"
#include "Wire.h"

namespace devserver {

using Clock = std::function<std::int64_t()>;            // Unix seconds
using LogSink = std::function<void(const std::string&)>;

struct Backend {
  Backend(Options o, Clock c, LogSink l, Scripted s, State st)
      : options(std::move(o)), clock(std::move(c)), log(std::move(l)), scripted(std::move(s)), state(std::move(st)),
        accounts(options, state) {}

  Options options;
  Clock clock;
  LogSink log;
  Scripted scripted;
  std::mutex mutex;
  State state;
  Accounts accounts;
  std::string statePath;                                  // "" unless the state is saved
  std::string synthesisMp3;                               // what the synthesis service answers
  std::map<std::string, std::int64_t> speechTokens;       // digest of a speech access token -> expiry

  std::int64_t now() const { return clock(); }
  /// Writes the state file when the state is saved; a failure is logged. Call with `mutex` held.
  void changed();
};

/// The endpoints of each group, added to the router.
void addAccountRoutes(Router& router, Backend& backend);
void addCourseRoutes(Router& router, Backend& backend);
void addGiftRoutes(Router& router, Backend& backend);
void addInfoRoutes(Router& router, Backend& backend);
void addSpeechRoutes(Router& router, Backend& backend);   // evaluation, token, synthesis, recognition

/// Confirms the payment of an order whose payment step ran (leave_unpaid):
/// paid, its course owned. False for no such order, one never sent to
/// payment, or one paid already. Call with `mutex` held.
bool markOrderPaid(Backend& backend, int orderId);

}  // namespace devserver

namespace devserver {

/// A handler for a logged-in account: runs under the lock with the account of the request's bearer token;
/// a request without a live token is answered HTTP 401.
template <class Handler>
Router::Handler withAccount(Backend& backend, Handler handler) {
  return [&backend, handler](const Call& call) {
    std::lock_guard lock(backend.mutex);
    Account* account = backend.accounts.authenticate(call.header("Authorization"), backend.now());
    if (!account) return wire::unauthorized();
    return handler(call, *account);
  };
}

/// A handler that needs no login, run under the lock.
template <class Handler>
Router::Handler locked(Backend& backend, Handler handler) {
  return [&backend, handler](const Call& call) {
    std::lock_guard lock(backend.mutex);
    return handler(call);
  };
}

}  // namespace devserver
