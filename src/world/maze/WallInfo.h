#pragma once
// One cell of a grid maze: where it lies, whether it is wall or passage,
// whether the last search's route runs through it, and for a wall the wall
// cells around it (which decide its glyph).

#include <string>

#include "world/maze/WallType.h"

class WallInfo {
 public:
  int x = -1;                                          // column
  int y = -1;                                          // row
  bool hasWall = true;                                 // wall, not passage
  bool isFindRoad = false;                             // on the most recently found route
  WallType type = WallType::None;                      // the wall cells next to this wall cell
  int flag = 0;                                        // carried and printed; the maze always sets 0

  void Set(int x, int y, bool hasWall, int flag, bool isFindRoad, WallType type);   // all six fields
  std::string ToString() const;                        // "[WallInfo:x=1 y=2 hasWall=True type=UpDown flag=0]"
};

// A frontier entry of the maze's carving: a wall cell and the side of the
// already open cell on which it lies; the cell beyond it in that direction
// is the one the wall would open up.
class BlockWallInfo {
 public:
  BlockWallInfo() = default;
  BlockWallInfo(WallInfo* info, WallType wallDirect) : info(info), wallDirect(wallDirect) {}

  WallInfo* info = nullptr;                            // the wall cell, owned by the maze
  WallType wallDirect = WallType::None;                // Up, Down, Left or Right

  std::string ToString() const;                        // "[BlockWallInfo:wallDirect=Up info=[WallInfo:…]]"
};
