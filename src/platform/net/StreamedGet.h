#pragma once
// A blocking HTTP GET that hands the body over as it arrives, for a worker
// thread writing a download to disk (net::HttpClient keeps a body in
// memory and finishes on the main thread, which does not suit a large
// file). It runs on libcurl under the same rules as every other transfer:
// TLS peer and host verified, http and https only, the connect time-out
// and low-speed floor of net::Limits. The body comes in blocks of at most
// 1024 bytes, with the content length when the server declared one.
//
// abort() may be called from any thread: the transfer's progress callback
// sees it and stops the transfer, and the wait for the socket is woken at
// once, so a stalled server does not keep the caller for a second.
//
// Only a 2xx reply is a success; any other status, a transport failure,
// an abort or an error thrown by the block sink is a failure with its text.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace net {

class StreamedGet {
 public:
  static constexpr std::size_t kBlockSize = 1024;

  struct Result {
    bool ok = false;                            // complete with a 2xx status
    int status = 0;                             // HTTP status, 0 when none arrived
    std::string error;                          // why it failed; empty on success
  };

  /// One block of the body and the declared content length (absent when there is none). May throw: the transfer fails.
  using Sink = std::function<void(std::span<const char> block, std::optional<std::uint64_t> contentLength)>;

  explicit StreamedGet(std::string url, std::string caFile = "");   // caFile "": the system's store
  ~StreamedGet();
  StreamedGet(const StreamedGet&) = delete;
  StreamedGet& operator=(const StreamedGet&) = delete;

  Result run(const Sink& sink);                 // blocks the calling thread until the transfer ends; once
  void abort();                                 // any thread: the transfer stops as soon as it can
  bool aborted() const { return m_aborted.load(); }

 private:
  std::string m_url;
  std::string m_caFile;
  std::atomic<bool> m_aborted{false};
  std::mutex m_mutex;                           // guards m_multi against abort() while it is made or freed
  void* m_multi = nullptr;                      // CURLM* while run() is in progress
};

}  // namespace net
