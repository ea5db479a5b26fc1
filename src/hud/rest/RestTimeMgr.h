#pragma once
// The learning-time count behind the rest reminder. For now it only runs
// its clock: a looping one-second timer of game time, started once at the
// end of start-up. What a tick counts, and the rest panel it leads to,
// come with the rest-time reminder.

#include "framework/singleton/Singletion.h"
#include "framework/timers/Timer.h"

class RestTimeMgr : public Singletion<RestTimeMgr> {
 public:
  Timer::Ptr LearnTimer;                               // the learning clock, once started

  void StartLearn();                                   // registers LearnTimer (1 s, looped, game time)
  void OnLearnTimer() {}                               // each tick of LearnTimer
};
