#pragma once
// Makes the scene authors' geometry tools known to object templates by name
// ("components": [{"type": ...}]): "Curve" (settings: "Game_Trans", paths of
// the control points; "Ball", the path of what moves; "Time1", seconds) and
// "Bezier" ("controlPoints", paths; "layerOrder"; "_segmentNum", 1 to
// kMaxSegments). Safe to call any number of times.

namespace ToolComponents {

/// The most line points a template may ask a Bezier for: content is untrusted.
inline constexpr int kMaxSegments = 100000;

void Register();

}  // namespace ToolComponents
