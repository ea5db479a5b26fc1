/*
 * Registers five component kinds for object templates. Four come as a pair: a check on the kinds
 * of the settings, and an adder that puts the component on the object and copies the settings into
 * it. The adders read values without testing them, so they rely on the check having passed the
 * same JSON first. A key that is absent leaves the member's own default in place. BloodMono reads
 * no settings and has an adder only.
 */
#include "world/monster/MonsterComponents.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "content/TemplateInstance.h"
#include "content/TemplateSettings.h"
#include "exercises/magiccard/CardMonsterComponents.h"
#include "platform/engine/Resources.h"
#include "world/monster/BloodMono.h"
#include "world/monster/ETFXProjectileScript.h"
#include "world/monster/Monster.h"
#include "world/monster/SelfBloodMono.h"
#include "world/monster/UIForwardCameraMono.h"

namespace MonsterComponents {

namespace {

using Json = nlohmann::json;
using TemplateSettings::each;
using TemplateSettings::finiteNumber;
using TemplateSettings::names;
using TemplateSettings::vec3;
using TemplateSettings::vec3Of;

// A setting newly read by addMonster has to be named here too, or a value of the wrong kind
// reaches an untested get, which throws.
bool monsterAcceptable(const Json& s) {
  return each(s, {"firedPosition"}, vec3) && each(s, {"bulletPrefab"}, ObjectTemplate::acceptable) &&
         each(s, {"fireDelay", "maxRoamTime"}, finiteNumber) &&
         each(s, {"audioGetHit", "shield"}, TemplateSettings::text);
}

void addMonster(engine::SceneObject& object, const Json& s) {
  auto& m = object.addComponent<Monster>();
  if (auto v = s.find("firedPosition"); v != s.end()) m.firedPosition = vec3Of(*v);
  if (auto v = s.find("bulletPrefab"); v != s.end()) m.bulletPrefab = ObjectTemplate::of(*v);
  // With only "fireDelay": 0.2 given, the shot waits 0.2 s and maxRoamTime stays at 10.
  if (auto v = s.find("fireDelay"); v != s.end()) m.fireDelay = v->get<float>();
  if (auto v = s.find("maxRoamTime"); v != s.end()) m.maxRoamTime = v->get<float>();
  if (auto v = s.find("audioGetHit"); v != s.end()) m.audioGetHit = engine::Resources::loadAudio(v->get<std::string>());
  // Only the path is kept, because the shield is looked up below the monster when needed; the
  // sound above is loaded at once.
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
  // An explicit null is found like any other value and still goes through ObjectTemplate::of; only
  // a missing key skips the line.
  if (auto v = s.find("muzzleParticle"); v != s.end()) p.muzzleParticle = ObjectTemplate::of(*v);
  if (auto v = s.find("trailParticles"); v != s.end()) p.trailParticles = v->get<std::vector<std::string>>();
  if (auto v = s.find("impactNormal"); v != s.end()) p.impactNormal = vec3Of(*v);
}

bool selfBloodAcceptable(const Json& s) {
  return each(s, {"InitMax"}, finiteNumber) && each(s, {"Target"}, TemplateSettings::text);
}

void addSelfBlood(engine::SceneObject& object, const Json& s) {
  auto& bar = object.addComponent<SelfBloodMono>();
  if (auto v = s.find("InitMax"); v != s.end()) bar.InitMax = v->get<float>();
  // Kept as text, since the target need not be in the scene yet: SelfBloodMono looks it up in
  // onStart.
  if (auto v = s.find("Target"); v != s.end()) bar.TargetPath = v->get<std::string>();
}

bool forwardAcceptable(const Json& s) {
  // Only a JSON boolean passes; 0 or 1 is refused.
  return each(s, {"IsFrontToCamera"}, [](const Json& v) { return v.is_boolean(); });
}

void addForward(engine::SceneObject& object, const Json& s) {
  auto& f = object.addComponent<UIForwardCameraMono>();
  if (auto v = s.find("IsFrontToCamera"); v != s.end()) f.IsFrontToCamera = v->get<bool>();
}

}  // namespace

void Register() {
  // The built-in word monster carries a card monster beside its Monster.
  CardMonsterComponents::Register();
  // "Monster" stands for all five names, which are registered together below. A new kind belongs
  // after this line; the card monster's Register above runs on every call.
  if (TemplateInstance::IsComponentRegistered("Monster")) return;
  TemplateInstance::RegisterComponent("Monster", {monsterAcceptable, addMonster});
  TemplateInstance::RegisterComponent("ETFXProjectileScript", {projectileAcceptable, addProjectile});
  TemplateInstance::RegisterComponent(
      "BloodMono", {nullptr, [](engine::SceneObject& object, const Json&) { object.addComponent<BloodMono>(); }});
  TemplateInstance::RegisterComponent("SelfBloodMono", {selfBloodAcceptable, addSelfBlood});
  TemplateInstance::RegisterComponent("UIForwardCameraMono", {forwardAcceptable, addForward});
}

}  // namespace MonsterComponents
