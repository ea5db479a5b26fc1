/*
 * Turns a wall type into text, using its bit value as the index into a table in enum order.
 */
#include "world/maze/WallType.h"

#include <array>

std::string WallTypeName(WallType type) {
  static constexpr std::array<const char*, 16> names = {
      "None",  "Up",      "Down",      "UpDown",      "Left",     "LeftUp",      "LeftDown",      "DownLeftUp",
      "Right", "RightUp", "RightDown", "UpRightDown", "LeftRight", "LeftUpRight", "RigthDownLeft", "LeftUpRightDown"};
  const int value = static_cast<int>(type);
  // 6 gives LeftDown; 16 lies outside and prints as "16".
  if (value >= 0 && value < static_cast<int>(names.size())) return names[static_cast<std::size_t>(value)];
  return std::to_string(value);
}
