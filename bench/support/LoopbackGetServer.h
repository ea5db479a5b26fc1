#pragma once
// A cpp-httplib server on 127.0.0.1 that answers one GET path with a fixed
// body, on a thread of its own, for the benchmarks that time transfers
// against bare libcurl. It stops and joins when it goes.

#include <httplib.h>

#include <string>
#include <thread>
#include <utility>

namespace benchsupport {

class LoopbackGetServer {
 public:
  LoopbackGetServer(std::string path, std::string body, std::string contentType)
      : m_path(std::move(path)), m_body(std::move(body)), m_type(std::move(contentType)) {
    m_http.Get(m_path, [this](const httplib::Request&, httplib::Response& r) { r.set_content(m_body, m_type); });
    m_port = m_http.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_http.listen_after_bind(); });
    while (!m_http.is_running()) std::this_thread::yield();
  }
  ~LoopbackGetServer() {
    m_http.stop();
    m_thread.join();
  }
  LoopbackGetServer(const LoopbackGetServer&) = delete;
  LoopbackGetServer& operator=(const LoopbackGetServer&) = delete;

  std::string root() const { return "http://127.0.0.1:" + std::to_string(m_port); }   // no path
  std::string url() const { return root() + m_path; }                                 // the answered path

 private:
  std::string m_path, m_body, m_type;
  httplib::Server m_http;
  std::thread m_thread;
  int m_port = 0;
};

}  // namespace benchsupport
