/*
 * Registers a checker and a builder for the flock controller under its name. Both walk the same
 * tables of key and member pointer, so a number setting added to a table is checked and applied
 * without further code; the boolean and the bird name are handled apart. The builder reads values
 * unchecked and so relies on the checker having accepted the same entry.
 */
#include "world/flock/FlockComponents.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/TemplateInstance.h"
#include "world/flock/SimpleFlockController.h"

namespace FlockComponents {

namespace {

using Controller = SimpleFlockController;

// Each key is paired with a pointer to member, which lets one loop write c.*field for whichever
// field it names.
const std::vector<std::pair<const char*, float Controller::*>>& floatSettings() {
  static const std::vector<std::pair<const char*, float Controller::*>> fields = {
      {"_spawnSphere", &Controller::_spawnSphere},
      {"_spawnSphereHeight", &Controller::_spawnSphereHeight},
      {"_spawnSphereDepth", &Controller::_spawnSphereDepth},
      {"_minSpeed", &Controller::_minSpeed},
      {"_maxSpeed", &Controller::_maxSpeed},
      {"_minScale", &Controller::_minScale},
      {"_maxScale", &Controller::_maxScale},
      {"_minDamping", &Controller::_minDamping},
      {"_maxDamping", &Controller::_maxDamping},
      {"_waypointDistance", &Controller::_waypointDistance},
      {"_animationFrequency", &Controller::_animationFrequency},
      {"_minAnimationSpeed", &Controller::_minAnimationSpeed},
      {"_maxAnimationSpeed", &Controller::_maxAnimationSpeed},
      {"_positionSphere", &Controller::_positionSphere},
      {"_positionSphereHeight", &Controller::_positionSphereHeight},
      {"_positionSphereDepth", &Controller::_positionSphereDepth},
  };
  return fields;
}

const std::vector<std::pair<const char*, int Controller::*>>& intSettings() {
  static const std::vector<std::pair<const char*, int Controller::*>> fields = {
      {"_volume", &Controller::_volume},
      {"_childAmount", &Controller::_childAmount},
      {"_updateDivisor", &Controller::_updateDivisor},
  };
  return fields;
}

// An absent key passes, and add then leaves that member at the value the new component came with.
bool acceptable(const nlohmann::json& s) {
  for (const auto& [key, field] : floatSettings())
    if (auto v = s.find(key); v != s.end() && (!v->is_number() || !std::isfinite(v->get<double>()))) return false;
  // Stricter than the float check: 20 passes, while 20.0 is stored by the JSON library as a
  // floating-point number and is refused.
  for (const auto& [key, field] : intSettings())
    if (auto v = s.find(key); v != s.end() && !v->is_number_integer()) return false;
  if (auto v = s.find("_sound"); v != s.end() && !v->is_boolean()) return false;
  if (auto v = s.find("_childPrefabName"); v != s.end()) {
    // Only a target for Parse; add parses the name again for the component.
    SimpleBirdName bird;
    if (!v->is_string() || !SimpleBirdNames::Parse(v->get<std::string>(), bird)) return false;
  }
  return true;
}

void add(engine::SceneObject& object, const nlohmann::json& s) {
  auto& c = object.addComponent<Controller>();
  for (const auto& [key, field] : floatSettings())
    if (auto v = s.find(key); v != s.end()) c.*field = v->get<float>();
  for (const auto& [key, field] : intSettings())
    if (auto v = s.find(key); v != s.end()) c.*field = v->get<int>();
  if (auto v = s.find("_sound"); v != s.end()) c._sound = v->get<bool>();
  if (auto v = s.find("_childPrefabName"); v != s.end()) SimpleBirdNames::Parse(v->get<std::string>(), c._childPrefabName);
}

}  // namespace

void Register() {
  // A second call returns here and keeps the first registration.
  if (TemplateInstance::IsComponentRegistered("SimpleFlockController")) return;
  TemplateInstance::RegisterComponent("SimpleFlockController", {acceptable, add});
}

}  // namespace FlockComponents
