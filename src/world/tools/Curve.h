#pragma once
// Moves an object step by step along a cubic Bezier curve of four placed
// control points: a scene author's tool for a prop that creeps along a
// path (a ball rolling round a track). The path is sampled once, at start,
// from where the control points stand then; moving them later does not
// bend it. Every `Time1` seconds the ball jumps to the next sample.
//
// From an object template ("components": [{"type": "Curve", ...}]) the
// control points and the ball are named by path below the curve's object
// ("Game_Trans": ["p0", "p1", "p2", "p3"], "Ball": "ball"; "Time1": 2), and
// found at start, as a template's children do not exist yet when it adds
// the component. Fewer than four control points found: logged, and the
// curve does nothing.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class SceneObject;
}

class Curve : public engine::Component {
 public:
  float Timer = 0.0f;                                      // seconds since the last step
  float Time1 = 2.0f;                                      // seconds between steps
  std::vector<glm::vec3> Points;                           // the curve's samples
  std::vector<core::WeakRef<engine::SceneObject>> Game_Trans;   // the four control points
  core::WeakRef<engine::SceneObject> Ball;                 // what moves
  int i = 0;                                               // the current sample

  /// Paths below this object, resolved at start into Game_Trans and Ball.
  std::vector<std::string> controlPointPaths;
  std::string ballPath;

  /// The number of samples either fill makes.
  static constexpr int kSampleCount = 200;

  /// Fills Points with 200 samples of the cubic curve of control points 0..3 (t = k / 100, capped at 1).
  void ThirdOrder();
  /// Fills Points with 200 samples of the quadratic curve of control points 0..2 (the editor's preview).
  void SecondOrder();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  bool controlPositions(int needed, std::vector<glm::vec3>& out) const;
  bool m_ready = false;
};
