#pragma once
// The HTTP client, on libcurl. Every transfer runs on one network thread
// that drives a single curl multi handle (a thread per transfer cost far
// more than the transfer on a busy machine); send() hands the request over
// and wakes it. The completion runs on the main thread (through the
// main-thread dispatcher) in a later frame, never inside send(). While it
// is in flight, the transfer reports its download progress and bytes
// received. When the engine asks worker jobs to stop, every transfer
// still running fails at once and the thread ends; the next send() starts
// it again.
//
// The wire format is what the request says and nothing more: no form
// content type, no "Expect: 100-continue", no body and no Content-Length
// when there is no body (also for PUT and DELETE); keep-alive off unless
// asked for. TLS peer and host verification are always on; a CA file can
// be set (tests trust their own CA this way).
//
// A transport failure (refused, name not resolved, time-out, TLS error)
// is a response with received() false and the error text; an HTTP error
// status is a received response like any other.
//
// Every transfer ends (see Limits): a connect time-out, a low-speed floor,
// the request's whole-transfer time-out, and a cap on the body by its kind,
// enforced as the bytes arrive since a server may stream without a length.
// Passing the cap, or an error inside the transfer, is a transport failure.
//
// Only http and https are spoken, unless the request allows files: that is
// for the local addresses the game builds itself (its caches), never for an
// address from outside. A "file://" address is then read like a download,
// by the network thread itself without libcurl (a cache read costs little
// more than the read): a complete read is received with status 200, a
// missing or unreadable file is a transport failure.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/net/Limits.h"

namespace net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";                      // GET, POST, PUT, DELETE, ...
  std::string url;
  Headers headers;                                 // sent as given, in order
  std::optional<std::string> body;                 // none: no body and no Content-Length
  std::chrono::milliseconds timeout{10000};        // the whole transfer
  bool keepAlive = false;                          // false: "Connection: close", no reuse
  BodyKind kind = BodyKind::Api;                   // decides the body cap
  bool allowFiles = false;                         // "file://" too: only for addresses the game built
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

/// A web form, posted as "application/x-www-form-urlencoded": fields in
/// the order added, names and values escaped (a blank as "+", every byte
/// but letters, digits and "-._~" as %XX), so a value cannot add a field.
class Form {
 public:
  void AddField(std::string name, std::string value) { m_fields.emplace_back(std::move(name), std::move(value)); }
  const Headers& fields() const { return m_fields; }
  bool empty() const { return m_fields.empty(); }
  std::string encoded() const;                     // "a=1&b=x+y"
  void applyTo(HttpRequest& request) const;        // POST with this body and its content type

 private:
  Headers m_fields;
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
  ~HttpClient();                                   // ends the network thread's use of this client

  /// Hands the request to the network thread; `done` runs on the main thread in a later frame.
  std::shared_ptr<HttpTransfer> send(HttpRequest request, Completion done = nullptr);

  void setCaFile(std::string path);                // "" for the system's store
  std::string caFile() const;
  void setReachable(bool reachable) { m_reachable = reachable; }   // what the device reports
  bool reachable() const { return m_reachable.load(); }

 private:
  struct Job;
  HttpClient();
  void run();                                      // the network thread
  bool begin(Job& job);                            // network thread: a queued job joins the multi handle (false: failed)
  void finish(Job& job, int code);                 // network thread: result out, completion posted

  mutable std::mutex m_mutex;
  std::string m_caFile;
  std::atomic<bool> m_reachable{true};
  void* m_multi = nullptr;                         // CURLM*, made with the client
  std::vector<std::unique_ptr<Job>> m_queued;      // sent, not yet taken by the network thread
  bool m_running = false;                          // the network thread is alive
  bool m_quit = false;                             // the client is going away
  std::condition_variable m_ended;                 // the network thread has let go of the client
};

/// The reason phrase of a status line ("HTTP/1.1 404 Not Found" gives
/// "Not Found"); for a status line without one (HTTP/2), the standard phrase.
std::string reasonPhrase(const std::string& statusLine, int status);

}  // namespace net
