/*
 * Pairs a settings check with an add function for each tool and registers both pairs with
 * TemplateInstance. The add functions convert values without testing them, so they rely on the
 * matching check having accepted the same settings first. Absent keys pass the checks and keep the
 * component's defaults.
 */
#include "world/tools/ToolComponents.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "content/TemplateInstance.h"
#include "platform/engine/SceneObject.h"
#include "world/tools/Bezier.h"
#include "world/tools/Curve.h"

namespace ToolComponents {

namespace {

using Json = nlohmann::json;

bool pathsAcceptable(const Json& settings, const char* key) {
  auto it = settings.find(key);
  if (it == settings.end()) return true;
  if (!it->is_array()) return false;
  for (const auto& p : *it)
    if (!p.is_string()) return false;
  return true;
}

// An absent key gives an empty list, which makes the component's onStart keep any points set in
// code.
std::vector<std::string> paths(const Json& settings, const char* key) {
  std::vector<std::string> out;
  if (auto it = settings.find(key); it != settings.end())
    for (const auto& p : *it) out.push_back(p.get<std::string>());
  return out;
}

bool intAcceptable(const Json& settings, const char* key, long long lo, long long hi) {
  auto it = settings.find(key);
  if (it == settings.end()) return true;
  // A number written as 3.0 is a floating-point value to the JSON library and is refused.
  if (!it->is_number_integer()) return false;
  const long long v = it->get<long long>();
  return v >= lo && v <= hi;
}

bool curveAcceptable(const Json& settings) {
  if (!pathsAcceptable(settings, "Game_Trans")) return false;
  if (auto ball = settings.find("Ball"); ball != settings.end() && !ball->is_string()) return false;
  // Tested as a double against FLT_MAX because addCurve narrows it to float: 1e39 is refused, and
  // NaN fails the comparison too.
  if (auto time = settings.find("Time1"); time != settings.end())
    if (!time->is_number() || !(std::abs(time->get<double>()) <= FLT_MAX)) return false;
  return true;
}

void addCurve(engine::SceneObject& object, const Json& settings) {
  auto& curve = object.addComponent<Curve>();
  curve.controlPointPaths = paths(settings, "Game_Trans");
  curve.ballPath = settings.value("Ball", std::string());
  if (auto time = settings.find("Time1"); time != settings.end()) curve.Time1 = time->get<float>();
}

bool bezierAcceptable(const Json& settings) {
  return pathsAcceptable(settings, "controlPoints") && intAcceptable(settings, "layerOrder", INT32_MIN, INT32_MAX) &&
         intAcceptable(settings, "_segmentNum", 1, kMaxSegments);
}

void addBezier(engine::SceneObject& object, const Json& settings) {
  auto& bezier = object.addComponent<Bezier>();
  bezier.controlPointPaths = paths(settings, "controlPoints");
  bezier.layerOrder = settings.value("layerOrder", 0);
  bezier._segmentNum = settings.value("_segmentNum", bezier._segmentNum);
}

}  // namespace

void Register() {
  // Bezier is registered last, so finding it means that Curve went in before it, and a repeated
  // call changes nothing.
  if (TemplateInstance::IsComponentRegistered("Bezier")) return;
  TemplateInstance::RegisterComponent("Curve", {curveAcceptable, addCurve});
  TemplateInstance::RegisterComponent("Bezier", {bezierAcceptable, addBezier});
}

}  // namespace ToolComponents
