/*
 * Measures how long a host takes to answer a TCP connect without ever blocking the polling thread.
 * A numeric address starts connecting in the constructor; a name first goes to a worker, which
 * leaves its result in a shared, mutex-guarded Resolution. Each isDone() call moves the probe one
 * step on: it picks up a finished lookup, starts the connect, then polls the socket. Once a lookup
 * or connect has failed, there is neither a resolution nor a socket left, so isDone() keeps
 * returning false and the time stays -1.
 */
#include "platform/net/PingProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/Statics.h"
#include "platform/core/WorkerThreads.h"

namespace net {

namespace {

PingProbe::Factory& factorySlot() {
  static PingProbe::Factory factory;
  return factory;
}
bool s_resetRegistered = false;

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// A numeric IPv4 or IPv6 address with the port, without any lookup.
bool numericAddress(const std::string& host, int port, sockaddr_storage& out, socklen_t& length) {
  std::memset(&out, 0, sizeof out);
  auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(port));
    length = sizeof(sockaddr_in);
    return true;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
  if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(port));
    length = sizeof(sockaddr_in6);
    return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<PingProbe> PingProbe::Start(const std::string& host, int port) {
  if (factorySlot()) return factorySlot()(host, port);
  return std::make_shared<TcpPingProbe>(host, port);
}

void PingProbe::setFactory(Factory factory) {
  core::registerResetOnce(s_resetRegistered, [] { factorySlot() = nullptr; });
  factorySlot() = std::move(factory);
}

// `finished` is set after a failed lookup too, so `found` must be read to know whether the address
// is usable.
struct TcpPingProbe::Resolution {
  std::mutex mutex;
  bool finished = false;
  bool found = false;
  sockaddr_storage address{};
  socklen_t length = 0;
};

TcpPingProbe::TcpPingProbe(const std::string& host, int port) : m_port(port), m_startNs(nowNs()) {
  if (port <= 0 || port > 65535 || host.empty()) return;   // never answered
  sockaddr_storage address{};
  socklen_t length = 0;
  if (numericAddress(host, port, address, length)) {
    connectTo(&address, length);
    return;
  }
  // A name lookup can take seconds: it runs on a worker, which keeps the
  // shared result alive if the probe is gone first.
  m_resolution = std::make_shared<Resolution>();
  // The task captures copies and the shared result, never `this`, because the probe may be
  // destroyed while getaddrinfo is still running.
  core::WorkerThreads::instance().start([resolution = m_resolution, host, port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    // Locked only after the slow lookup, so isDone() never waits for more than a short copy.
    std::lock_guard lock(resolution->mutex);
    if (rc == 0 && found && found->ai_addrlen <= sizeof(sockaddr_storage)) {
      std::memcpy(&resolution->address, found->ai_addr, found->ai_addrlen);
      resolution->length = static_cast<socklen_t>(found->ai_addrlen);
      resolution->found = true;
    }
    if (found) freeaddrinfo(found);
    resolution->finished = true;
  });
}

TcpPingProbe::~TcpPingProbe() { release(); }

void TcpPingProbe::connectTo(const void* address, unsigned length) {
  const auto* sa = static_cast<const sockaddr*>(address);
  m_fd = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return;
  // EINPROGRESS is the usual outcome: the socket stays open in m_fd and isDone() watches it from
  // then on.
  if (::connect(m_fd, sa, static_cast<socklen_t>(length)) == 0 || errno == ECONNREFUSED) {
    finish();
  } else if (errno != EINPROGRESS) {
    // No route, no address of that family: nobody answered.
    ::close(m_fd);
    m_fd = -1;
  }
}

void TcpPingProbe::finish() {
  m_done = true;
  // Counted from construction, so a name's lookup time is included. Fractions are dropped:
  // 23,900,000 ns gives 23, and an answer within a millisecond gives 0, still distinct from -1.
  m_time = static_cast<int>((nowNs() - m_startNs) / 1000000);
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool TcpPingProbe::isDone() {
  if (m_done || m_released) return m_done;
  if (m_resolution) {
    sockaddr_storage address{};
    socklen_t length = 0;
    bool found = false;
    {
      // The inner scope unlocks before the reset below, which may destroy the mutex along with the
      // last reference.
      std::lock_guard lock(m_resolution->mutex);
      if (!m_resolution->finished) return false;
      found = m_resolution->found;
      address = m_resolution->address;
      length = m_resolution->length;
    }
    m_resolution.reset();
    if (found) connectTo(&address, length);
    if (m_done) return true;
  }
  if (m_fd < 0) return false;
  pollfd entry{m_fd, POLLOUT, 0};
  if (::poll(&entry, 1, 0) <= 0) return false;
  // Writable only means that the connect has ended; SO_ERROR tells how.
  int error = 0;
  socklen_t size = sizeof error;
  ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size);
  if (error == 0 || error == ECONNREFUSED) {
    finish();
  } else {
    // Unreachable or timed out in the kernel: no answer will come.
    ::close(m_fd);
    m_fd = -1;
  }
  return m_done;
}

void TcpPingProbe::release() {
  m_released = true;
  m_resolution.reset();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace net
