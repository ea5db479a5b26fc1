#pragma once
// The one random source of the bird flocks. Birds draw sizes, speeds,
// waypoints and clips from it; a test seeds it to replay a flight. It is
// process-wide, so it goes back to its default seed with the static reset.

#include <cstdint>

namespace FlockRandom {

inline constexpr std::uint32_t kDefaultSeed = 0x0f10c4;

/// Restarts the sequence from `seed`.
void Seed(std::uint32_t seed);
/// A value in [min, max] (min when max is not above it).
float Range(float min, float max);
/// A whole number in [min, max], both included (min when max is not above it).
int RangeInt(int min, int max);

}  // namespace FlockRandom
