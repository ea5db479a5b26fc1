#pragma once
// The arithmetic of a spin: the sector a draw lands on, where the wheel
// comes to rest and how long it turns. Sector i sits 45 degrees times i
// clockwise from the pointer, so it comes to rest at a multiple of 360 less
// 45 times i; each spin turns ten full turns less the part-turn it starts
// from.

#include <vector>

namespace CompassSpin {

/// The first sector whose cumulative weight is above r; sector 0 when there is none.
int PickSector(const std::vector<int>& weights, int r);

/// start + 3600 - (start modulo 360, with the sign of start) - 45 * sector.
float EndRotation(float start, int sector);

/// Seconds the turn from start to end lasts at `speed` degrees per second.
float Duration(float start, float end, int speed);

}  // namespace CompassSpin
