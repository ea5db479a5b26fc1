#pragma once
// A one-off reachability probe: a TCP connect to a host and port, polled
// once a frame on the main thread and never blocking it. The probe is done
// once the host answered, by accepting the connection or by refusing it (a
// refusal is an answer: the host is there); until then its time is -1.
// Host names are resolved on a worker thread; numeric addresses connect at
// once. Tests replace the probes through setFactory().

#include <functional>
#include <memory>
#include <string>

namespace net {

class PingProbe {
 public:
  using Factory = std::function<std::shared_ptr<PingProbe>(const std::string& host, int port)>;

  virtual ~PingProbe() = default;

  virtual bool isDone() = 0;        // the host answered (accepted or refused); polls the socket
  virtual int time() const = 0;     // round trip in milliseconds once done, else -1
  virtual void release() = 0;       // gives the socket back; the probe stays unanswered if it was

  /// A started probe from the factory (the TCP probe unless a test set another).
  static std::shared_ptr<PingProbe> Start(const std::string& host, int port);
  /// Replaces the factory until the next static reset (null: the TCP probe again).
  static void setFactory(Factory factory);
};

/// The real probe: a non-blocking connect on a socket of its own.
class TcpPingProbe final : public PingProbe {
 public:
  TcpPingProbe(const std::string& host, int port);
  ~TcpPingProbe() override;
  TcpPingProbe(const TcpPingProbe&) = delete;
  TcpPingProbe& operator=(const TcpPingProbe&) = delete;

  bool isDone() override;
  int time() const override { return m_time; }
  void release() override;

 private:
  struct Resolution;                       // shared with the resolving worker, which may outlive the probe
  void connectTo(const void* address, unsigned length);   // starts the connect; a refusal at once is done
  void finish();                           // the answer came: the time is taken, the socket closed

  std::shared_ptr<Resolution> m_resolution;
  int m_port;
  int m_fd = -1;
  bool m_done = false;
  bool m_released = false;
  int m_time = -1;
  long long m_startNs = 0;                 // steady clock at the start
};

}  // namespace net
