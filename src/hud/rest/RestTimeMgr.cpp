#include "hud/rest/RestTimeMgr.h"

void RestTimeMgr::StartLearn() {
  // The singleton lives until the static reset, which also drops the timers.
  LearnTimer = Timer::Register(1.0f, [] { RestTimeMgr::Instance().OnLearnTimer(); }, true);
}
