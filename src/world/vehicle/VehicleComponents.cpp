/*
 * Turns the settings of a "Vehicle" template entry into a Vehicle component, in two halves
 * registered as a pair. vehicleAcceptable judges the JSON, and addVehicle then copies it with no
 * type checks of its own, so a key added to one must be added to the other. The model and weapon
 * paths stay plain strings here, because the vehicle looks them up itself later.
 */
#include "world/vehicle/VehicleComponents.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "content/TemplateInstance.h"
#include "content/TemplateSettings.h"
#include "world/monster/MonsterComponents.h"
#include "world/vehicle/Vehicle.h"

namespace VehicleComponents {

namespace {

using Json = nlohmann::json;
using TemplateSettings::each;
using TemplateSettings::finiteNumber;
using TemplateSettings::text;
using TemplateSettings::vec3;
using TemplateSettings::vec3Of;

bool pose(const Json& v) { return v.is_object() && each(v, {"localPosition", "localEulerAngles"}, vec3); }

// A key left out keeps the default: {"localPosition": [0, 2, -5]} gives that position with zero
// angles.
LocalPositionAndEuler poseOf(const Json& v) {
  LocalPositionAndEuler p;
  if (auto at = v.find("localPosition"); at != v.end()) p.localPosition = vec3Of(*at);
  if (auto at = v.find("localEulerAngles"); at != v.end()) p.localEulerAngles = vec3Of(*at);
  return p;
}

// A duration of 0 passes; a negative or non-finite one refuses the template.
bool glide(const Json& v) {
  return v.is_object() && each(v, {"start", "end"}, pose) &&
         each(v, {"duration"}, [](const Json& d) { return finiteNumber(d) && d.get<double>() >= 0.0; });
}

// An empty array passes, while one bad pose refuses the whole list.
bool poses(const Json& v) {
  if (!v.is_array()) return false;
  for (const auto& p : v)
    if (!pose(p)) return false;
  return true;
}

bool vehicleAcceptable(const Json& s) {
  return each(s, {"normalVehicle", "brokenVehicle", "weapon"}, text) && each(s, {"initPerspective"}, glide) &&
         each(s, {"TPPerspectives"}, poses) && each(s, {"bulletPrefab"}, ObjectTemplate::acceptable);
}

void addVehicle(engine::SceneObject& object, const Json& s) {
  auto& v = object.addComponent<Vehicle>();
  if (auto at = s.find("normalVehicle"); at != s.end()) v.normalVehiclePath = at->get<std::string>();
  if (auto at = s.find("brokenVehicle"); at != s.end()) v.brokenVehiclePath = at->get<std::string>();
  if (auto at = s.find("weapon"); at != s.end()) v.weaponPath = at->get<std::string>();
  if (auto at = s.find("initPerspective"); at != s.end()) {
    if (auto p = at->find("start"); p != at->end()) v.initPerspective.start = poseOf(*p);
    if (auto p = at->find("end"); p != at->end()) v.initPerspective.end = poseOf(*p);
    if (auto d = at->find("duration"); d != at->end()) v.initPerspective.duration = d->get<float>();
  }
  // The order of the array must be kept, since element 0 is the default view.
  if (auto at = s.find("TPPerspectives"); at != s.end())
    for (const auto& p : *at) v.TPPerspectives.push_back(poseOf(p));
  if (auto at = s.find("bulletPrefab"); at != s.end()) v.bulletPrefab = ObjectTemplate::of(*at);
}

}  // namespace

void Register() {
  // This stands ahead of the early return, so it runs on every call.
  MonsterComponents::Register();
  if (TemplateInstance::IsComponentRegistered("Vehicle")) return;
  TemplateInstance::RegisterComponent("Vehicle", {vehicleAcceptable, addVehicle});
}

}  // namespace VehicleComponents
