#pragma once
// The HTTP client, on libcurl. A request is sent on a worker thread; its
// completion runs on the main thread (through the main-thread
// dispatcher) in a later frame, never inside send(). While it is in
// flight, the transfer reports its download progress and bytes received.
//
// The wire format is what the request says and nothing more: no form
// content type, no "Expect: 100-continue", no body and no Content-Length
// when there is no body (also for PUT and DELETE); keep-alive off unless
// asked for. TLS peer and host verification are always on; a CA file can
// be set (tests trust their own CA this way).
//
// A transport failure (refused, name not resolved, time-out, TLS error)
// is a response with received() false and the error text; an HTTP error
// status is a received response like any other. A "file://" address is
// read like a download: a complete read is received with status 200, a
// missing or unreadable file is a transport failure.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";                      // GET, POST, PUT, DELETE, ...
  std::string url;
  Headers headers;                                 // sent as given, in order
  std::optional<std::string> body;                 // none: no body and no Content-Length
  std::chrono::milliseconds timeout{10000};        // the whole transfer
  bool keepAlive = false;                          // false: "Connection: close", no reuse
};

struct HttpResponse {
  bool received = false;                           // a response arrived (any status)
  int status = 0;                                  // HTTP status, 0 when none arrived
  std::string statusText;                          // the reason phrase of the status line
  Headers headers;
  std::string body;
  std::string error;                               // transport error text when nothing arrived

  std::string header(const std::string& name) const;   // first header of that name (any case), or ""
};

/// One request in flight; done once its completion has run.
class HttpTransfer final : public core::AsyncOperation {
 public:
  bool isDone() const override { return m_done.load(); }
  float progress() const override;                 // 0..1 of the body, when its length is known
  std::size_t bytesReceived() const { return m_received.load(); }
  const HttpResponse& response() const { return m_response; }   // complete once isDone()

 private:
  friend class HttpClient;
  friend struct TransferAccess;
  std::atomic<bool> m_done{false};
  std::atomic<std::size_t> m_received{0};
  std::atomic<std::size_t> m_expected{0};
  HttpResponse m_response;
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  static HttpClient& instance();

  /// Sends on a worker thread; `done` runs on the main thread in a later frame.
  std::shared_ptr<HttpTransfer> send(HttpRequest request, Completion done = nullptr);

  void setCaFile(std::string path);                // "" for the system's store
  std::string caFile() const;
  void setReachable(bool reachable) { m_reachable = reachable; }   // what the device reports
  bool reachable() const { return m_reachable.load(); }

 private:
  mutable std::mutex m_mutex;
  std::string m_caFile;
  std::atomic<bool> m_reachable{true};
};

/// The reason phrase of a status line ("HTTP/1.1 404 Not Found" gives
/// "Not Found"); for a status line without one (HTTP/2), the standard phrase.
std::string reasonPhrase(const std::string& statusLine, int status);

}  // namespace net
