#pragma once
// The magic-card quick game's command, as the card monsters of the quick
// game drive it: the head tip over a monster. A stand-in until the quick
// game screen is built: it records each call in `calls`, the world point
// as its three coordinates ("SetCardTips(cat, 猫, 1, 2, 3, True)"; a
// hidden tip's point prints as "inf, inf, inf").

#include <string>

#include <glm/vec3.hpp>

#include "framework/module/StandInCalls.h"

class QuickGameCmd {
 public:
  static QuickGameCmd& inst();   // made on first use, reset with the statics

  /// The tip over a world point: the word card's (English and Chinese) when wordStyle, else the translation card's.
  void SetCardTips(std::string en, std::string cn, glm::vec3 worldPoint, bool wordStyle);

  StandInCalls calls{"QuickGameCmd"};
};
