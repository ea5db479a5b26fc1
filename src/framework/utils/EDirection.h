#pragma once
// EDirection: a direction relative to a view; World3DToScreen2D answers
// the screen edge a placed view crossed (None to Right only).

enum class EDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4, Front = 5, Back = 6, Around = 7 };
