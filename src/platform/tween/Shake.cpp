// The position shake: a run of straight moves through points drawn before
// it starts, all of equal length in time, from the start position out and
// back to it. Each point lies on the far side of the start from the one
// before, turned by up to `randomness` degrees, so the shake rattles
// rather than drifts; with fadeOut the points come in towards the start.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Runner.h"
#include "platform/tween/Tween.h"

namespace tween {
namespace {

// Seeds for shakes given none: one sequence per run, so a run repeats.
std::uint32_t nextSeed() {
  static std::mt19937 seeds(0x5eed);
  static bool registered = false;
  core::registerResetOnce(registered, [] { seeds.seed(0x5eed); });
  return static_cast<std::uint32_t>(seeds());
}

glm::vec3 randomUnit(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float z = unit(random) * 2.0f - 1.0f;
  const float phi = unit(random) * 2.0f * std::numbers::pi_v<float>;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

class ShakeTween final : public Tween {
 public:
  ShakeTween(engine::Transform& transform, double duration, glm::vec3 strength, float vibrato, float randomness,
             bool snapping, bool fadeOut, std::uint32_t seed)
      : Tween(duration), m_object(&transform.sceneObject()), m_snapping(snapping) {
    const double shakes = std::isfinite(vibrato) ? std::max(0.0, static_cast<double>(vibrato)) * this->duration() : 0.0;
    const int count = std::max(1, static_cast<int>(std::lround(std::min(shakes, 100000.0))));
    const float spread = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> turn(-spread, spread);
    m_offsets.reserve(static_cast<std::size_t>(count) + 2);
    m_offsets.emplace_back(0.0f);
    glm::vec3 direction = randomUnit(random);
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        // Back across the start, turned about an axis square to the way back.
        glm::vec3 axis = glm::cross(direction, randomUnit(random));
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(direction, engine::kUp);
        if (glm::dot(axis, axis) < 1e-8f) axis = engine::kRight;
        direction = glm::normalize(engine::angleAxis(turn(random), axis) * -direction);
      }
      const float fade = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
      m_offsets.push_back(direction * strength * fade);
    }
    m_offsets.emplace_back(0.0f);
  }

 private:
  bool targetAlive() const override {
    engine::SceneObject* object = m_object.get();
    return object && !object->isDestroying();
  }
  bool targets(const engine::Transform& transform) const override {
    return m_object.get() == &transform.sceneObject();
  }

  void apply(float fraction, bool first) override {
    engine::Transform& t = m_object.get()->transform();
    if (first) m_start = t.localPosition();
    if (fraction >= 1.0f) {
      t.setLocalPosition(m_start);
      return;
    }
    const float along = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(m_offsets.size() - 1);
    const std::size_t k = std::min(static_cast<std::size_t>(along), m_offsets.size() - 2);
    const float within = along - static_cast<float>(k);
    glm::vec3 p = m_start + m_offsets[k] + (m_offsets[k + 1] - m_offsets[k]) * within;
    if (m_snapping) p = glm::round(p);
    t.setLocalPosition(p);
  }

  core::WeakRef<engine::SceneObject> m_object;
  bool m_snapping;
  std::vector<glm::vec3> m_offsets;   // from the start: 0, the shake points, 0
  glm::vec3 m_start{0.0f};
};

}  // namespace

TweenPtr shakePosition(engine::Transform& transform, double duration, glm::vec3 strength, float vibrato,
                       float randomness, bool snapping, bool fadeOut, std::optional<std::uint32_t> seed) {
  auto tween = std::make_shared<ShakeTween>(transform, duration, strength, vibrato, randomness, snapping, fadeOut,
                                            seed ? *seed : nextSeed());
  if (Runner* runner = Runner::instance()) runner->add(tween);
  return tween;
}

TweenPtr shakePosition(engine::Transform& transform, double duration, float strength, float vibrato, float randomness,
                       bool snapping, bool fadeOut, std::optional<std::uint32_t> seed) {
  return shakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut, seed);
}

}  // namespace tween
