#pragma once
// The rest-time reminder: counts the seconds the child learns and, after
// 30 minutes of learning, covers the screen with the rest panel
// ("休息时间" of ViewCom) that counts 10 minutes down before it goes.
//
// Only seconds spent with the screen in landscape-left count as learning
// (the learning screens turn it so; home and account pages are portrait).
// The count is never reset by a card ending or the screen turning, only
// when a rest starts, so time spent in several cards adds up. Both clocks
// are looping one-second timers of game time: at time scale 0 (the HUD's
// exit popup) neither learning nor rest is counted.
//
// A rest: the panel goes on the top layer, full screen, showing "600";
// its entry transition "进场动画" plays and only then the rest clock
// starts; each tick shows the seconds left ("599" ... "000"); after the
// tick that reads "000" the exit transition "退场动画" plays, and from its
// end the panel is off the layer and learning counts again. The card goes
// on under the panel: nothing is paused and no event is raised.
//
// Made on first use (start-up calls StartLearn once) and kept for the run.
// Without the "ViewCom" package there is no panel: a rest is then skipped
// (logged) and learning counts on. Main thread only.

#include "framework/singleton/Singletion.h"
#include "framework/timers/Timer.h"
#include "platform/core/Object.h"

namespace ViewCom {
class UI_XiuXiShiJian;
}

class RestTimeMgr : public Singletion<RestTimeMgr>, public core::Object {
 public:
  RestTimeMgr();                                       // makes the panel (kept off the stage until a rest)

  core::WeakRef<ViewCom::UI_XiuXiShiJian> UI_XiuXiShiJian;   // the rest panel, reused for every rest
  Timer::Ptr RestTimer;                                // the clock of the current (or last) rest
  int RestTimeTotal = 600;                             // seconds of a rest
  int CurRestTime = 0;                                 // seconds of the current rest that have passed
  Timer::Ptr LearnTimer;                               // the learning clock, once started
  int LearTimeTotal = 1800;                            // seconds of learning before a rest
  int CurLearTime = 0;                                 // seconds of learning since the last rest

  void StartLearn();                                   // registers LearnTimer (1 s, looped, game time)
  void OnLearnTimer();                                 // each tick of LearnTimer: counts a landscape-left second
  void Show();                                         // starts a rest: panel up, entry transition, then the rest clock
  void OnTimer();                                      // each tick of RestTimer: one second of the rest

 private:
  ViewCom::UI_XiuXiShiJian* panel();                   // the live panel, made again if it was disposed
  void SetClock(int secondsLeft);                      // "TimeTxt", three digits at least
  void OnEntryEnd();                                   // the entry transition is over: the rest clock starts
  void OnExitEnd();                                    // the exit transition is over: learning counts again
};
