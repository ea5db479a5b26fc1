#include "world/monster/MonsterComponents.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "content/TemplateInstance.h"
#include "platform/engine/Resources.h"
#include "world/monster/BloodMono.h"
#include "world/monster/ETFXProjectileScript.h"
#include "world/monster/Monster.h"
#include "world/monster/SelfBloodMono.h"
#include "world/monster/UIForwardCameraMono.h"

namespace MonsterComponents {

namespace {

using Json = nlohmann::json;

bool finiteNumber(const Json& n) { return n.is_number() && std::abs(n.get<double>()) <= FLT_MAX; }

bool vec3(const Json& v) {
  if (!v.is_array() || v.size() != 3) return false;
  for (const auto& n : v)
    if (!finiteNumber(n)) return false;
  return true;
}

glm::vec3 vec3Of(const Json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

bool names(const Json& v) {
  if (!v.is_array()) return false;
  for (const auto& n : v)
    if (!n.is_string()) return false;
  return true;
}

/// Every present key of `keys` passes `ok`.
template <class Check>
bool each(const Json& settings, std::initializer_list<const char*> keys, Check ok) {
  for (const char* key : keys)
    if (auto at = settings.find(key); at != settings.end() && !ok(*at)) return false;
  return true;
}

bool monsterAcceptable(const Json& s) {
  return each(s, {"firedPosition"}, vec3) && each(s, {"bulletPrefab"}, ObjectTemplate::acceptable) &&
         each(s, {"fireDelay", "maxRoamTime"}, finiteNumber) &&
         each(s, {"audioGetHit", "shield"}, [](const Json& v) { return v.is_string(); });
}

void addMonster(engine::SceneObject& object, const Json& s) {
  auto& m = object.addComponent<Monster>();
  if (auto v = s.find("firedPosition"); v != s.end()) m.firedPosition = vec3Of(*v);
  if (auto v = s.find("bulletPrefab"); v != s.end()) m.bulletPrefab = ObjectTemplate::of(*v);
  if (auto v = s.find("fireDelay"); v != s.end()) m.fireDelay = v->get<float>();
  if (auto v = s.find("maxRoamTime"); v != s.end()) m.maxRoamTime = v->get<float>();
  if (auto v = s.find("audioGetHit"); v != s.end()) m.audioGetHit = engine::Resources::loadAudio(v->get<std::string>());
  if (auto v = s.find("shield"); v != s.end()) m.shieldPath = v->get<std::string>();
}

bool projectileAcceptable(const Json& s) {
  return each(s, {"projectileParticle", "impactParticle", "muzzleParticle"}, ObjectTemplate::acceptable) &&
         each(s, {"trailParticles"}, names) && each(s, {"impactNormal"}, vec3);
}

void addProjectile(engine::SceneObject& object, const Json& s) {
  auto& p = object.addComponent<ETFXProjectileScript>();
  if (auto v = s.find("projectileParticle"); v != s.end()) p.projectileParticle = ObjectTemplate::of(*v);
  if (auto v = s.find("impactParticle"); v != s.end()) p.impactParticle = ObjectTemplate::of(*v);
  if (auto v = s.find("muzzleParticle"); v != s.end()) p.muzzleParticle = ObjectTemplate::of(*v);
  if (auto v = s.find("trailParticles"); v != s.end()) p.trailParticles = v->get<std::vector<std::string>>();
  if (auto v = s.find("impactNormal"); v != s.end()) p.impactNormal = vec3Of(*v);
}

bool selfBloodAcceptable(const Json& s) {
  return each(s, {"InitMax"}, finiteNumber) && each(s, {"Target"}, [](const Json& v) { return v.is_string(); });
}

void addSelfBlood(engine::SceneObject& object, const Json& s) {
  auto& bar = object.addComponent<SelfBloodMono>();
  if (auto v = s.find("InitMax"); v != s.end()) bar.InitMax = v->get<float>();
  if (auto v = s.find("Target"); v != s.end()) bar.TargetPath = v->get<std::string>();
}

bool forwardAcceptable(const Json& s) {
  return each(s, {"IsFrontToCamera"}, [](const Json& v) { return v.is_boolean(); });
}

void addForward(engine::SceneObject& object, const Json& s) {
  auto& f = object.addComponent<UIForwardCameraMono>();
  if (auto v = s.find("IsFrontToCamera"); v != s.end()) f.IsFrontToCamera = v->get<bool>();
}

}  // namespace

void Register() {
  if (TemplateInstance::IsComponentRegistered("Monster")) return;
  TemplateInstance::RegisterComponent("Monster", {monsterAcceptable, addMonster});
  TemplateInstance::RegisterComponent("ETFXProjectileScript", {projectileAcceptable, addProjectile});
  TemplateInstance::RegisterComponent(
      "BloodMono", {nullptr, [](engine::SceneObject& object, const Json&) { object.addComponent<BloodMono>(); }});
  TemplateInstance::RegisterComponent("SelfBloodMono", {selfBloodAcceptable, addSelfBlood});
  TemplateInstance::RegisterComponent("UIForwardCameraMono", {forwardAcceptable, addForward});
}

}  // namespace MonsterComponents
