#pragma once
// A watcher of the connection to one host: once a second it probes the
// host (a TCP connect to the configured ping port) and tells its listener
// when the connection changes: 0 connected, 1 not connected, 2 lost for
// longer than three probes (after which it stays silent until an answer
// comes, then reports 0). A probe is judged when it completes or 0.8 s
// after it started, whichever is first, so a round trip longer than a
// frame still counts. Made with std::make_shared: the timer and the probe
// routine hold it weakly, so dropping the last reference ends the watching.

#include <functional>
#include <memory>
#include <string>

#include "framework/timers/Timer.h"
#include "platform/engine/Routine.h"
#include "platform/net/PingProbe.h"

class PingNet : public std::enable_shared_from_this<PingNet> {
 public:
  static constexpr float Period = 1.0f;          // seconds between two probes
  static constexpr double JudgeAfter = 0.8;      // seconds a probe may take to be answered
  static constexpr int LostAfter = 3;            // probes without an answer before a report 2

  PingNet(std::string ip, std::function<void(int)> onConnect);
  ~PingNet();                                    // the timer cancelled, the probe released

  std::shared_ptr<net::PingProbe> ping;          // the probe in flight or last finished
  Timer::Ptr timer;                              // the looped 1-second timer
  std::function<void(int)> onConnect;            // the reports 0, 1 and 2
  int isLock = -3;                               // -3 new, -1 reported, -2 lost for long
  std::string ip;                                // the host probed
  int count = 0;                                 // probes in a row without an answer

  void start();                                  // probes once a second from now on (not without a ping port)
  void stop();                                   // cancels the timer

 private:
  void onTimer();                                // starts check on the shared routine host
  static engine::Routine check(std::weak_ptr<PingNet> weak);
  void judge(bool answered);                     // the state change and its report
  int m_port = 0;
};
