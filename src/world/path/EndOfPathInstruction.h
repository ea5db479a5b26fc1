#pragma once
// What a fraction of the road outside [0, 1] means.

namespace QzPath {

enum class EndOfPathInstruction {
  Loop = 0,      // wrap around to the start
  Reverse = 1,   // go back and forth
  Stop = 2,      // clamp to the ends
};

}  // namespace QzPath
