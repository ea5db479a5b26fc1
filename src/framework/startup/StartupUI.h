#pragma once
// The global switches of the run read by other parts of the game:
// developer test mode (spoken answers are not recorded; a fixed outcome is
// reported instead) and the outcome used in that mode. The rest of the
// start-up set-up comes with the start-up sequence.

class StartupUI {
 public:
  static inline bool IsTest = false;      // nothing sets it at run time
  static inline bool WinOrLose = true;    // F5 sets true, F6 false
};
