/*
 * Works out the endpoint when the task is built, then posts the form from a coroutine and hands
 * the parsed JSON to complete(). run() ends the task at once when there is no address; otherwise
 * get() takes over with a shared pointer to it. The logged failures skip complete() and meet the
 * normal path at the exit check that closes get().
 */
#include "server/services/httpRs.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "framework/routine/RoutineProvide.h"
#include "platform/core/Config.h"
#include "platform/core/Log.h"

httpRs::httpRs() : url(endpoint()) {}

std::string httpRs::endpoint() {
  std::string root = core::Config::text("GAME_TEST_SERVER", "test_server");
  while (!root.empty() && root.back() == '/') root.pop_back();
  if (root.empty()) return {};
  if (root.find("://") == std::string::npos) root = "http://" + root;
  const std::size_t host = root.find("://") + 3;
  const std::size_t colon = root.rfind(':');
  const std::size_t bracket = root.rfind(']');   // an IPv6 literal holds colons of its own
  const bool hasPort = colon != std::string::npos && colon >= host && (bracket == std::string::npos || colon > bracket);
  if (!hasPort) root += ":" + std::to_string(kDefaultPort);
  return root + kPath;
}

void httpRs::run() {
  if (url.empty()) {
    core::Log::error("[httpRs] the test server's address is not set (GAME_TEST_SERVER)");
    exit();
    return;
  }
  // The coroutine holds this shared pointer until it ends, so the task outlives the wait for the
  // reply.
  RoutineProvide::Instance().startRoutine(get(std::static_pointer_cast<httpRs>(shared_from_this())));
}

void httpRs::complete(const nlohmann::json&) {}

engine::Routine httpRs::get(std::shared_ptr<httpRs> self) {
  net::HttpRequest request;
  request.url = self->url;
  self->form.applyTo(request);
  std::shared_ptr<net::HttpTransfer> transfer = net::HttpClient::instance().send(std::move(request));
  co_await transfer;
  const net::HttpResponse& response = transfer->response();
  if (!response.received) {
    core::Log::error("[httpRs] " + response.error);
  } else if (response.status >= 400) {
    core::Log::error("[httpRs] HTTP " + std::to_string(response.status) + " " + response.statusText);
  } else {
    // With exceptions switched off, bad JSON comes back as a discarded value.
    nlohmann::json tree = nlohmann::json::parse(response.body, nullptr, false);
    if (tree.is_discarded()) {
      core::Log::error("[httpRs] the reply is not JSON");
    } else {
      core::Log::info("conplete ---> " + self->url);
      try {
        self->complete(tree);
      } catch (const std::exception& e) {
        core::Log::error(std::string("[httpRs] complete failed: ") + e.what());
      }
    }
  }
  // A subclass may have ended the task in complete() already.
  if (!self->IsExit) self->exit();
}
