#pragma once
// The prize wheel's command: the course map hands it the wheel card, its
// content and the card's stored score (the spins already made) before it
// opens the wheel's window. TotalCount is the number of spins a wheel card
// gives; the map also reads it for a wheel's state and highlight.

#include "world/compass/CompassProxy.h"

class CompassCmd : public CompassProxy {
 public:
  CompassCmd() : CompassProxy(false) {}
  static constexpr int TotalCount = 3;                 // spins per wheel card

  static CompassCmd& inst();                           // made on first use, reset with the statics

  /// The card and its wheel; PlayedCount becomes the smaller of TotalCount and count.
  void SetEnLevelVoCmd(ContentRef<MapNode> CurrentCard, ContentRef<MapNodeContentTurntable> card, int count);
  void execute() { refresh(); }                        // the window redraws in the next frame
};
