#pragma once
// Where a monster battle stands. Stored as 32-bit values; 9 is unused.

#include <cstdint>

enum class BattleState : std::int32_t {
  Initial = 1,      // made, not started
  Playing = 2,      // waiting for the child
  Prompting = 3,
  Recording = 4,
  Evaluating = 5,
  Scored = 6,       // a score was taken but not handled yet (it came during a pause)
  AfterScore = 7,   // handled; waiting for NextTurn
  Finishing = 8,    // won; waiting for FinishGame
  Stopped = 10      // retry, or the last life lost: nothing more happens until EndGame
};
