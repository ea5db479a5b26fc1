#pragma once
// The question-and-answer card's command, as the HUD drives it: the lives.
// A stand-in until the exercise is built: it records each call in `calls`.

#include "framework/module/StandInCalls.h"

class QAndACardCmd {
 public:
  static QAndACardCmd& inst();                         // made on first use, reset with the statics

  void SetDecreaseLife(float life, float totalLife);   // the lives as the HUD forwards them

  StandInCalls calls{"QAndACardCmd"};
};
