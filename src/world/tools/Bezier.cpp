/*
 * Resolves and checks the control points and the line renderer once at start, then rebuilds the
 * line in each update. A failed check leaves m_ready false, so onUpdate does nothing, while a
 * direct DrawCurve call makes its own tests.
 */
#include "world/tools/Bezier.h"

#include "platform/core/Log.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/effects/BezierUtils.h"

void Bezier::onStart() {
  // Without paths, control points that code has set are kept; with them, a path that is not found
  // is skipped and later points move up a place.
  if (!controlPointPaths.empty()) {
    controlPoints.clear();
    for (const std::string& path : controlPointPaths)
      if (engine::Transform* found = transform().find(path)) controlPoints.emplace_back(&found->sceneObject());
  }
  int live = 0;
  for (std::size_t k = 0; k < controlPoints.size() && k < 3; ++k)
    if (controlPoints[k].get()) ++live;
  if (live < 3) {
    core::Log::error("[Bezier] " + sceneObject().name() + ": needs three control points");
    return;
  }
  if (!lineRenderer) lineRenderer = sceneObject().getComponent<engine::LineRenderer>();
  if (!lineRenderer.get()) {
    core::Log::error("[Bezier] " + sceneObject().name() + ": no line renderer to draw into");
    return;
  }
  lineRenderer->setSortingLayerID(layerOrder);
  m_ready = true;
}

void Bezier::onUpdate() {
  if (m_ready) DrawCurve();
}

void Bezier::DrawCurve() {
  engine::LineRenderer* line = lineRenderer.get();
  if (!line || controlPoints.size() < 3) return;
  glm::vec2 p[3];
  for (int k = 0; k < 3; ++k) {
    engine::SceneObject* point = controlPoints[static_cast<std::size_t>(k)].get();
    if (!point) return;   // a control point was destroyed: the last line stays
    const glm::vec3 at = point->transform().position();
    p[k] = {at.x, at.z};
  }
  const int n = _segmentNum;
  if (n < 1) return;
  // One resize instead of growing the line a point at a time: the same line, without 5000 resizes a frame.
  line->setPositionCount(n);
  // k runs from 1 to n: with n = 4, t takes 0.25, 0.5, 0.75 and 1, stored at indices 0 to 3.
  for (int k = 1; k <= n; ++k) {
    const glm::vec2 q = BezierUtils::CalculateCubicBezierPoint(static_cast<float>(k) / static_cast<float>(n), p[0], p[1], p[2]);
    line->setPosition(k - 1, {q.x, 0.0f, q.y});
  }
}
