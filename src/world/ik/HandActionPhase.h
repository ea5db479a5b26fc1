#pragma once
// Where a prop-hand action of the courseware stands. 3 is reserved and
// never set.

#include <cstdint>

enum class HandActionPhase : std::int32_t {
  Idle = 0,        // not started, or undone
  FirstHand = 1,   // the first or only hand is moving
  SecondHand = 2,  // the receiving hand of a hand-over is moving
  Done = 10,       // the prop has reached its end place
};
