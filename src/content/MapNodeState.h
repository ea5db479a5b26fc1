#pragma once
// A card's state for the child, set from the child's progress.

enum class MapNodeState {
  Disable = 0,    // the card cannot be played
  Locked = 1,     // no progress yet
  Unlocked = 2,   // the child has progress on it; it can be played and replayed
  Received = 3    // a turntable card whose prize has been taken
};
