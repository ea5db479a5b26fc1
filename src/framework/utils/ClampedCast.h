#pragma once
// Floating-point values from outside (replies, progress sums, scores) cut
// to an integer for display or comparison. A plain cast of a value outside
// the target's range, or of NaN, is undefined behaviour; here it is held to
// the range (the infinities to its ends) and NaN gives 0.

#include <cmath>
#include <concepts>
#include <limits>

/// `value` toward zero as a T; held to T's range; NaN gives 0.
template <std::integral T, std::floating_point F>
constexpr T ClampedCast(F value) {
  if (std::isnan(value)) return 0;
  // 2^digits is exactly representable, and the first value past T's maximum.
  const F upper = std::ldexp(F(1), std::numeric_limits<T>::digits);
  if (value >= upper) return std::numeric_limits<T>::max();
  if (value <= static_cast<F>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}
