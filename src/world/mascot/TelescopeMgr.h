#pragma once
// The telescope: a full-screen overlay (UI_Telescope) whose transition t0
// plays up to its label "stop", holds there until Stop, then plays on to
// its end, where the overlay takes itself off the top layer. A Stop that
// comes before the label lets it play through without holding. The overlay
// is made once, with the manager, and reused by every Start; without the
// "ViewCom" package there is none and Start does nothing. Main thread only.

#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"

namespace ViewCom {
class UI_Telescope;
}

class TelescopeMgr : public Singletion<TelescopeMgr>, public core::Object {
 public:
  static constexpr const char* HoldLabel = "stop";

  TelescopeMgr();              // makes the overlay (not shown yet)
  ~TelescopeMgr() override;

  /// Shows the overlay full screen on the top layer and plays t0, to hold at "stop".
  void Start();
  /// Lets t0 run on to its end (held or not yet at "stop").
  void Stop();

  core::WeakRef<ViewCom::UI_Telescope> UI_Telescope;   // empty without the package
  bool IsPuase = false;                                // hold at "stop"
};
