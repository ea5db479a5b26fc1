/*
 * Fills a cell in one call and prints cells and frontier entries as bracketed text, with wall
 * types by name.
 */
#include "world/maze/WallInfo.h"

void WallInfo::Set(int x_, int y_, bool hasWall_, int flag_, bool isFindRoad_, WallType type_) {
  x = x_;
  y = y_;
  hasWall = hasWall_;
  flag = flag_;
  isFindRoad = isFindRoad_;
  type = type_;
}

std::string WallInfo::ToString() const {
  return "[WallInfo:x=" + std::to_string(x) + " y=" + std::to_string(y) + " hasWall=" + (hasWall ? "True" : "False") +
         " type=" + WallTypeName(type) + " flag=" + std::to_string(flag) + "]";
}

std::string BlockWallInfo::ToString() const {
  // An entry without a wall cell prints nothing after "info=".
  return "[BlockWallInfo:wallDirect=" + WallTypeName(wallDirect) + " info=" + (info ? info->ToString() : "") + "]";
}
