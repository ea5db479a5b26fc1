#pragma once
// Implemented by the word battles: when the speech engine reports that
// recording has begun, the scene mission asks the running mode to show
// the word tip over the monster being read.

class IMonsterTip {
 public:
  virtual ~IMonsterTip() = default;
  virtual void ShowMonsterTip() = 0;   // nothing while no monster is chosen
};
