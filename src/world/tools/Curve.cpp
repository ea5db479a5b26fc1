/*
 * Samples a curve into Points by repeated straight blends, then steps the ball through those
 * samples on a timer. onStart must resolve the references before sampling, and onUpdate waits for
 * m_ready, which is set only after four live control points were found.
 */
#include "world/tools/Curve.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

// A straight blend with t held to [0, 1]: past the end every sample is the end.
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

}  // namespace

// Collects the first `needed` points. The result is false when there are too few or one of them is
// gone; out may then be partly filled, and both fills leave Points as it was.
bool Curve::controlPositions(int needed, std::vector<glm::vec3>& out) const {
  out.clear();
  for (const auto& point : Game_Trans) {
    if (static_cast<int>(out.size()) == needed) break;
    engine::SceneObject* object = point.get();
    if (!object) return false;
    out.push_back(object->transform().position());
  }
  return static_cast<int>(out.size()) == needed;
}

void Curve::ThirdOrder() {
  std::vector<glm::vec3> p;
  if (!controlPositions(4, p)) return;
  Points.clear();
  Points.reserve(kSampleCount);
  for (int k = 0; k < kSampleCount; ++k) {
    // t reaches 1 at k = 100, so samples 100 to 199 all sit on the last control point and the ball
    // rests there before it starts over.
    const float t = static_cast<float>(k) / 100.0f;
    const glm::vec3 a = lerp(p[0], p[1], t), b = lerp(p[1], p[2], t), c = lerp(p[2], p[3], t);
    const glm::vec3 d = lerp(a, b, t), e = lerp(b, c, t);
    Points.push_back(lerp(d, e, t));
  }
}

void Curve::SecondOrder() {
  std::vector<glm::vec3> p;
  if (!controlPositions(3, p)) return;
  Points.clear();
  Points.reserve(kSampleCount);
  for (int k = 0; k < kSampleCount; ++k) {
    const float t = static_cast<float>(k) / 100.0f;
    Points.push_back(lerp(lerp(p[0], p[1], t), lerp(p[1], p[2], t), t));
  }
}

void Curve::onStart() {
  if (!controlPointPaths.empty()) {
    Game_Trans.clear();
    for (const std::string& path : controlPointPaths)
      if (engine::Transform* found = transform().find(path)) Game_Trans.emplace_back(&found->sceneObject());
  }
  if (!ballPath.empty()) {
    engine::Transform* found = transform().find(ballPath);
    Ball = found ? &found->sceneObject() : nullptr;
  }
  std::vector<glm::vec3> p;
  if (!controlPositions(4, p)) {
    core::Log::error("[Curve] " + sceneObject().name() + ": needs four control points");
    return;
  }
  ThirdOrder();
  m_ready = true;
}

void Curve::onUpdate() {
  if (!m_ready) return;
  Timer += static_cast<float>(engine::Time::deltaTime());
  if (!(Timer > Time1)) return;
  ++i;
  // With 200 samples i stops at 198, so i + 1 below never passes the last index, 199.
  if (i >= static_cast<int>(Points.size()) - 1) i = 0;
  Timer = 0.0f;
  if (engine::SceneObject* ball = Ball.get()) ball->transform().setPosition(Points[static_cast<std::size_t>(i) + 1]);
}
