#pragma once
// The wall cells around a wall cell, as bit flags (x grows to the right, y
// upwards): the maze classifies every wall by its wall neighbours and picks
// the box-drawing glyph from that.

#include <string>

enum class WallType : int {
  None = 0,
  Up = 1,
  Down = 2,
  UpDown = 3,
  Left = 4,
  LeftUp = 5,
  LeftDown = 6,
  DownLeftUp = 7,
  Right = 8,
  RightUp = 9,
  RightDown = 10,
  UpRightDown = 11,
  LeftRight = 12,
  LeftUpRight = 13,
  RigthDownLeft = 14,
  LeftUpRightDown = 15,
};

constexpr WallType operator|(WallType a, WallType b) {
  return static_cast<WallType>(static_cast<int>(a) | static_cast<int>(b));
}

std::string WallTypeName(WallType type);               // the member's name; a value without one as its number
