#pragma once
// A real HTTP or HTTPS server on 127.0.0.1 for tests that talk to the
// network: it answers with scripted replies and records every request as it
// arrived. It listens on a port the system picks and serves on threads of
// its own; the destructor stops it and joins them, cutting short any delay
// (that connection then closes unanswered).
//
// Scripts are kept per method and path (the path as sent, without the
// query). Anything unscripted gets an empty 404. A reply may be delayed (in
// real time, on the server's thread), may drop the connection without
// sending a byte, or may stream a body without end (chunked, until the
// client goes away or the server stops). The HTTPS server makes its own test CA and a server
// certificate for "localhost" and 127.0.0.1 at run time; clients trust it
// through caFile(), and otherCaFile() is a CA that did not sign it.
//
// Headers are recorded as cpp-httplib 0.11 parses them: grouped by name
// (any case; repeats keep their order), values without surrounding blanks
// and with %XX escapes decoded. Path and query are the raw request target.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class TempFolder;

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

class LoopbackServer {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  struct Reply {
    Reply(int status = 200, std::string body = "", Headers headers = {},   // an answer
          std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : status(status), body(std::move(body)), headers(std::move(headers)), delay(delay) {}
    static Reply dropped(std::chrono::milliseconds delay = std::chrono::milliseconds(0));   // no answer at all
    static Reply endless();                   // 200 and a body that never ends

    int status;
    std::string body;
    Headers headers;                          // a body without Content-Type goes out as JSON
    std::chrono::milliseconds delay;          // waited before answering (or dropping)
    bool dropConnection = false;              // close the connection and answer nothing
    bool endlessBody = false;                 // stream "x" until the client goes away
  };

  struct Request {
    std::string method;
    std::string path;                         // as sent, without the query
    std::string query;                        // as sent, after '?'; empty when none
    Headers headers;                          // every header, names as sent, sorted by name (see above)
    std::string body;
    bool hasContentLength = false;

    std::optional<std::string> header(const std::string& name) const;   // first of that name, any case
  };

  LoopbackServer();                                           // plain HTTP
  static std::unique_ptr<LoopbackServer> https();             // TLS with a fresh test CA
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return m_port; }
  std::string baseUrl() const;                                // "http://127.0.0.1:PORT" or "https://localhost:PORT"
  const std::string& caFile() const { return m_caFile; }      // PEM of the CA that signed the server; empty for HTTP
  const std::string& otherCaFile() const { return m_otherCaFile; }   // PEM of an unrelated CA; empty for HTTP

  /// Every call to method + path gets this reply from now on.
  void reply(const std::string& method, const std::string& path, int status, std::string body,
             Headers headers = {}, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  /// Call n gets replies[n] (counted from now); calls past the end get the last one.
  void replySequence(const std::string& method, const std::string& path, std::vector<Reply> replies);
  /// Every call to method + path loses its connection, after the delay, without an answer.
  void dropConnection(const std::string& method, const std::string& path,
                      std::chrono::milliseconds delay = std::chrono::milliseconds(0));

  std::vector<Request> requests() const;                      // in order of arrival
  std::size_t requestCount(const std::string& path) const;    // requests to path, any method
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;   // false on time-out

 private:
  struct Script {
    std::vector<Reply> replies;
    std::size_t calls = 0;
  };
  explicit LoopbackServer(bool tls);
  void start();
  void serve(const httplib::Request& request, httplib::Response& response);
  Reply nextReply(const std::string& method, const std::string& path);

  bool m_tls = false;
  std::unique_ptr<TempFolder> m_folder;        // the PEM files; HTTPS only
  std::string m_caFile;
  std::string m_otherCaFile;
  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  int m_port = 0;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_arrived;   // a request was recorded
  std::condition_variable m_stopping;          // the destructor began: delays end
  bool m_stopped = false;
  std::map<std::pair<std::string, std::string>, Script> m_scripts;
  std::vector<Request> m_requests;
};
