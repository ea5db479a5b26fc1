/*
 * Converts the server's award list into wheel sectors and reads wheel numbers from text, without
 * keeping any state. The conversion ranks the diamond awards by weight first, then walks the list
 * once, so the result has one entry per award in the same order.
 */
#include "world/compass/CompassAwards.h"

#include <algorithm>
#include <charconv>

using Vesk::API::TurntableAwardVo;

namespace CompassAwards {

std::vector<std::optional<TurntableAwardVo>> ToSectors(const std::vector<TurntableAwardVo>& awards) {
  std::vector<TurntableAwardVo> diamonds;
  for (const TurntableAwardVo& award : awards)
    if (award.gift_type == Diamond) diamonds.push_back(award);
  // Stable, so of two equally heavy diamond awards the one listed first ranks higher.
  std::stable_sort(diamonds.begin(), diamonds.end(),
                   [](const TurntableAwardVo& a, const TurntableAwardVo& b) { return a.weights > b.weights; });

  std::vector<std::optional<TurntableAwardVo>> sectors;
  sectors.reserve(awards.size());
  for (std::size_t i = 0; i < awards.size(); ++i) {
    const TurntableAwardVo& award = awards[i];
    if (award.gift_type == Diamond) {
      sectors.emplace_back(award);
    } else if (i == 2 || i == 6) {
      sectors.emplace_back(std::nullopt);
    } else {
      // With diamonds weighing 20 and 5, another award of weight 6 becomes the 20 one and one of
      // weight 5 the 5 one; with a single diamond award the latter is empty.
      const std::size_t pick = award.weights >= 6 ? 0 : 1;
      sectors.emplace_back(pick < diamonds.size() ? std::optional(diamonds[pick]) : std::nullopt);
    }
  }
  return sectors;
}

std::optional<int> WheelNumber(std::string_view tid) {
  std::string_view digits = tid;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // from_chars takes a minus sign but no plus, so "+7" must lose its sign first.
  if (tid.front() == '+') tid.remove_prefix(1);
  int number = 0;
  const auto [end, error] = std::from_chars(tid.data(), tid.data() + tid.size(), number);
  if (error != std::errc() || end != tid.data() + tid.size()) return std::nullopt;   // out of the int range
  return number;
}

std::string FallbackTid(std::string_view tid) {
  if (tid.empty()) return {};
  std::string fallback(tid);
  fallback.back() = '1';
  return fallback;
}

}  // namespace CompassAwards
