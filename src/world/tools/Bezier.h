#pragma once
// Draws a quadratic Bezier curve of three placed control points as a line
// on the ground plane (y = 0), redrawn every frame so that moving a control
// point reshapes the line: a scene author's tool for a path marked on the
// ground. The line runs from the curve point at t = 1 / _segmentNum to the
// third control point; the first control point itself is not on it.
//
// From an object template ("components": [{"type": "Bezier", ...}]) the
// control points are named by path below the Bezier's object
// ("controlPoints": ["a", "b", "c"], "layerOrder": 2, "_segmentNum": 5000)
// and found at start, as a template's children do not exist yet when it
// adds the component. The line renderer is the one on the same object
// unless code sets another. Fewer than three control points or no line
// renderer: logged, and nothing is drawn.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"

namespace engine {
class LineRenderer;
class SceneObject;
}

class Bezier : public engine::Component {
 public:
  std::vector<core::WeakRef<engine::SceneObject>> controlPoints;   // the first three are used
  core::WeakRef<engine::LineRenderer> lineRenderer;   // where to draw; the object's own when not set
  int layerOrder = 0;                              // the sorting layer given to the line
  int _segmentNum = 5000;                          // points of the line

  /// Paths below this object, resolved at start into controlPoints.
  std::vector<std::string> controlPointPaths;

  /// Redraws the line from where the control points stand now.
  void DrawCurve();

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  bool m_ready = false;
};
