#pragma once
// The one tuning number of the game modes.

class GameDefine {
 public:
  static constexpr float MOVE_TOTAL_PROGRESS = 0.3f;
};
