#pragma once
// The prize wheel's command, as the course map starts a turntable card: the
// card, its wheel and the spins already made. TotalCount is the number of
// spins a wheel gives; the map reads it for a wheel's state and highlight.
// A stand-in until the prize wheel is built: it records each call in
// `calls` (the card by its index, the wheel by its id, "none" when absent).

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "framework/module/StandInCalls.h"

class CompassCmd {
 public:
  static constexpr int TotalCount = 3;   // spins per wheel

  static CompassCmd& inst();             // made on first use, reset with the statics

  /// The wheel's card and content, and the spins made so far (the card's stored score).
  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<MapNodeContentTurntable> content, int count);

  StandInCalls calls{"CompassCmd"};
};
