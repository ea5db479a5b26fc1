#pragma once
// A task of the serial task queue that posts a web form to the developer
// test server on the local network and reads its JSON reply; subclasses
// fill the form and override complete(). The server is a setting with an
// empty default, host or host:port (port 8082 unless given; http unless a
// scheme is given):
//
//   GAME_TEST_SERVER   test_server   ""
//
// The task always ends: after complete() returns, or after its logged
// error (no address set, no answer, an HTTP error status, a reply that is
// not JSON), so a queued request never holds the queue behind it.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/tasks/TaskBase.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

class httpRs : public TaskBase {
 public:
  static constexpr const char* kPath = "//company/company";
  static constexpr int kDefaultPort = 8082;

  httpRs();

  std::string url;                                 // the endpoint, "" when no server is set
  net::Form form;                                  // posted as it stands when the task runs

  void run() override;                             // starts get() on the shared routine host
  virtual void complete(const nlohmann::json& data);   // the parsed reply; nothing here

  /// The endpoint on the configured test server, or "" when none is set.
  static std::string endpoint();

 private:
  static engine::Routine get(std::shared_ptr<httpRs> self);   // the request, then the task's end
};
