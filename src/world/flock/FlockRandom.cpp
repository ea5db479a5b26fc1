#include "world/flock/FlockRandom.h"

#include <random>

#include "platform/core/Statics.h"

namespace FlockRandom {

namespace {

bool s_resetRegistered = false;

std::mt19937& generator() {
  static std::mt19937 engine{kDefaultSeed};
  core::registerResetOnce(s_resetRegistered, [] { engine.seed(kDefaultSeed); });
  return engine;
}

}  // namespace

void Seed(std::uint32_t seed) { generator().seed(seed); }

float Range(float min, float max) {
  if (!(max > min)) return min;
  // Drawn from 32 bits by hand: the standard distributions differ between
  // library vendors, and a seeded flight should replay everywhere.
  const double unit = static_cast<double>(generator()()) / 4294967295.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int RangeInt(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<std::int64_t>(generator()() % span));
}

}  // namespace FlockRandom
