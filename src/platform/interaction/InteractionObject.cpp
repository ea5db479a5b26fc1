/*
 * Evaluates the weight curve and works out how long an interaction lasts. The constructor sorts
 * the keys, and evaluate and endTime rely on that order.
 */
#include "platform/interaction/InteractionObject.h"

#include <algorithm>

namespace interaction {

WeightCurve::WeightCurve(std::vector<std::pair<float, float>> keys) : m_keys(std::move(keys)) {
  // Keys of equal time keep their given order, so two of them form a step from the first weight to
  // the second.
  std::stable_sort(m_keys.begin(), m_keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

float WeightCurve::evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (time <= m_keys.front().first) return m_keys.front().second;
  for (std::size_t i = 1; i < m_keys.size(); ++i) {
    const auto& [t1, w1] = m_keys[i];
    if (time <= t1) {
      const auto& [t0, w0] = m_keys[i - 1];
      if (t1 <= t0) return w1;
      // With keys (0.5, 1) and (1, 0), time 0.75 is halfway and gives 0.5.
      return w0 + (w1 - w0) * ((time - t0) / (t1 - t0));
    }
  }
  return m_keys.back().second;
}

float WeightCurve::endTime() const { return m_keys.empty() ? 0.0f : m_keys.back().first; }

WeightCurve InteractionObject::defaultWeightCurve() { return WeightCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}); }

float InteractionObject::length() const {
  float end = weightCurve.endTime();
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace interaction
