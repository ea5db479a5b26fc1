#pragma once
// ArrayExtension: random picks and slices of arrays (any random-access
// sequence: C arrays, std::array, std::vector). Random draws come from the
// shared generator of Utils (Utils::seedRandom makes them repeatable).

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/utils/UtilsText.h"

class ArrayExtension {
 public:
  // The element at a random index; none for an empty array, where a pick
  // has nothing to give (callers go on without one rather than fail).
  template <std::ranges::random_access_range R>
  static std::optional<std::ranges::range_value_t<R>> Random(const R& source) {
    auto count = std::ranges::ssize(source);
    if (count == 0) return std::nullopt;
    return std::ranges::begin(source)[Utils::getRandom(0, static_cast<int>(count))];
  }

  // A new array with the elements in a random order (every order equally
  // likely); the source is unchanged.
  template <std::ranges::random_access_range R>
  static std::vector<std::ranges::range_value_t<R>> OrderRandom(const R& source) {
    std::vector<std::ranges::range_value_t<R>> out(std::ranges::begin(source), std::ranges::end(source));
    for (int i = static_cast<int>(out.size()) - 1; i > 0; --i) std::swap(out[i], out[Utils::getRandom(0, i + 1)]);
    return out;
  }

  // `length` elements from `startIndex`, fewer when the source ends first.
  // A negative index or length, or an index beyond the end: std::out_of_range.
  template <std::ranges::random_access_range R>
  static std::vector<std::ranges::range_value_t<R>> SubArray(const R& source, int startIndex, int length) {
    auto count = static_cast<std::int64_t>(std::ranges::ssize(source));
    if (startIndex < 0 || length < 0 || startIndex > count)
      throw std::out_of_range("SubArray: startIndex or length out of range");
    auto end = std::min<std::int64_t>(count, static_cast<std::int64_t>(startIndex) + length);
    auto first = std::ranges::begin(source);
    return {first + startIndex, first + end};
  }
};
