/*
 * Makes, parks, places and destroys the monsters and props of scene card missions. Objects come
 * either from a downloaded package, made by the mission and finished by ReadyMonster or ReadyProp,
 * or from a built-in template through BuiltInTemplate. The helpers keep no state between calls;
 * what lasts lives in the caller's pools, handles and templates. The stand functions only compute
 * poses from the vehicle's stop and move nothing.
 */
#include "missions/cards/CardMonsterLoading.h"

#include <algorithm>

#include "content/TemplateInstance.h"
#include "framework/utils/ResourcesDefine.h"
#include "framework/utils/UtilsText.h"
#include "missions/modes/CardMonsterBattleMode.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace CardMonsterLoading {

// Keeps the pointer, not a copy of the path, so the text must outlive the template, as a string
// literal does.
BuiltInTemplate::BuiltInTemplate(const char* path, std::string owner) : m_path(path), m_owner(std::move(owner)) {}

engine::SceneObject* BuiltInTemplate::Make() {
  if (!m_tree) {
    const std::optional<std::string> text = engine::Resources::loadText(m_path);
    // Parsing without exceptions turns bad text into a discarded value, and a missing resource
    // gives a null one. Neither is an object, so one check catches both, along with valid JSON of
    // another kind such as an array.
    nlohmann::json tree = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!tree.is_object()) {
      core::Log::error(core::format("[{0}] the built-in template {1} is missing or malformed", m_owner, m_path));
      return nullptr;
    }
    // Kept only after the check, so a failed read leaves nothing behind that would block a later
    // one.
    m_tree = std::move(tree);
  }
  engine::SceneObject* object = TemplateInstance::Instantiate(*m_tree);
  if (!object) core::Log::error(core::format("[{0}] the built-in template {1} cannot be made", m_owner, m_path));
  return object;
}

void BuiltInTemplate::Forget() { m_tree.reset(); }

bool IsUsable(const engine::SceneObject* object) { return object && !object->isDestroying(); }

// Changes the position alone: a parked object stays switched on.
void Park(engine::SceneObject& object) {
  const float c = ParkedCoordinate;
  object.transform().setPosition({c, c, c});
}

void DestroyIfLive(core::WeakRef<engine::SceneObject>& object) {
  if (engine::SceneObject* o = object.get(); IsUsable(o)) engine::destroy(*o);
  object.reset();
}

void DestroyPool(std::vector<engine::SceneObject*>& pool) {
  for (engine::SceneObject* monster : pool)
    if (IsUsable(monster)) engine::destroy(*monster);
  // Drops the raw pointers, so a second call finds nothing to destroy.
  pool.clear();
}

std::string MonsterBundlePath(const std::string& monsterName) { return core::format("monster/{0}.ab", monsterName); }

// Draws anew on each call, so two calls may give different paths.
std::string DrawComponentBundlePath() {
  const std::vector<std::string>& names = ResourcesDefine::mushroomNames;
  return core::format("component/{0}.ab", names[Utils::getRandom(0, static_cast<int>(names.size()))]);
}

// Holds only while packages arrive in list order: with the first two of three entries filled, the
// third's path is returned.
std::string PendingBundlePath(const std::vector<MissionAsset>& assets) {
  auto asset = std::find_if(assets.begin(), assets.end(), [](const MissionAsset& a) { return !a.bundle; });
  return asset != assets.end() ? asset->bundlePath : std::string();
}

bool ReadyMonster(engine::SceneObject& object, BuiltInTemplate& fart, std::string_view owner) {
  auto* behaviour = object.getComponent<Monster>();
  if (!behaviour) {
    core::Log::error(core::format("[{0}] the monster object carries no Monster", owner));
    engine::destroy(object);
    return false;
  }
  // Each monster gets a cloud of its own. Make may give null, and the monster still counts as
  // ready.
  behaviour->SetFart(fart.Make());
  Park(object);
  return true;
}

void ReadyProp(engine::SceneObject& prop, std::string_view owner) {
  // The explosion waits, switched off, as the prop's last child until a game sets it off.
  if (engine::SceneObject* explosion = BuiltInTemplate(ResourcesDefine::MUSHROOM_EXPLOSION, std::string(owner)).Make()) {
    explosion->setActive(false);
    explosion->transform().setParent(&prop.transform(), false);
  }
  Park(prop);
}

void FillPool(std::vector<engine::SceneObject*>& pool, const char* path, int count, std::string_view owner) {
  // One template serves the whole loop, so the resource is read once for all copies.
  BuiltInTemplate monsters(path, std::string(owner));
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* monster = monsters.Make();
    // Stops at the first failure and keeps what was made: if the third of three fails, the pool
    // holds two.
    if (!monster) return;
    // Asleep until a word game sends it out.
    monster->setActive(false);
    pool.push_back(monster);
  }
}

void CheckPoolSize(const std::vector<engine::SceneObject*>& pool, int capacity) {
  if (static_cast<int>(pool.size()) != capacity)
    core::Log::error(core::format("MonsterPool Count:{0}, maxPoolCapacity: {1}", pool.size(), capacity));
}

void EndPoolGame(GameMode* mode) {
  // The cast of a null mode gives null, so calling this with no game running does nothing; battles
  // without a pool are left alone.
  if (auto* battle = dynamic_cast<CardMonsterBattleMode*>(mode); battle && battle->HasMonsterPool()) battle->EndGame();
}

Stand RoadStand(const Vehicle& car, float lead) {
  const glm::vec3 position = car.GetPositionByDistance(car.targetDistance() + lead);
  // Target minus position points back along the road: with the stop at 100 and a lead of 8, the
  // monster stands at 108 and looks toward 100.
  return {position, engine::lookRotation(car.targetPosition() - position)};
}

PhraseStage PhraseStageAt(const Vehicle& car, float lead) {
  const std::vector<glm::vec3> places = car.spawnPositions();
  const std::vector<glm::vec3> angles = car.spawnEulerAngles();
  // The angle list may be shorter than the places: with two places and one angle, the prop gets
  // zero angles.
  auto angle = [&angles](std::size_t i) { return i < angles.size() ? angles[i] : glm::vec3(0.0f); };
  // Fills just the monster's stand; the other fields keep their defaults, so withProp stays false.
  if (places.size() < 2) return {RoadStand(car, lead)};
  return {{places[0], engine::quatFromEuler(angle(0))}, true, places[1], angle(1)};
}

}  // namespace CardMonsterLoading
