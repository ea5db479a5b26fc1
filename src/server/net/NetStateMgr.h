#pragma once
// The device's network state for any screen that asks: whether the device
// reports the internet reachable, and a one-off probe of the configured
// ping host that only logs its outcome (for diagnosing a player's
// connection). A scene component on the object "NetStateMgr", kept across
// scene loads. Nothing in the game starts the probe by itself.

#include "framework/singleton/MonoSingletion.h"
#include "platform/engine/Routine.h"

class NetStateMgr : public MonoSingletion<NetStateMgr> {
 public:
  static constexpr int RequestCount = 50;      // waits beyond this many give up (52 waits in all)
  static constexpr double WaitSeconds = 0.1;   // between two looks at the probe

  /// True while the device reports the internet reachable (mobile data or a local network).
  static bool IsOk();

  /// Probes the ping host: logs "isDone {0}" with the round trip, or "addTime > requestCount:{0}" after 52 waits.
  engine::Routine PingConnect();
  /// Starts PingConnect on this object.
  engine::RoutineHandle StartPingConnect() { return startRoutine(PingConnect()); }

 protected:
  void onAwake() override;
};
