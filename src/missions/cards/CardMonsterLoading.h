#pragma once
// CardMonsterLoading: the loading and placing steps the scene card
// missions share. Monsters from the content store get the built-in taunt
// cloud and wait out of sight at (-999, -999, -999) until a game places
// them; a prop gets the built-in explosion, switched off, as its last
// child; the word monsters' pools are made of sleeping built-in objects
// and destroyed with the mission. A built-in template is read once and
// kept, so every copy of it is made without reading the resource again;
// one that is missing or malformed is logged and nothing is made of it.
//
// Where a game stands: on the road, monsterLead beyond the vehicle's stop
// and facing back at it, or, for a phrase monster on a stop with two spawn
// places, on the first with its prop on the second.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "missions/core/MissionAsset.h"
#include "platform/core/Object.h"

class GameMode;
class Vehicle;

namespace engine {
class ContentPackage;
class SceneObject;
}

namespace CardMonsterLoading {

inline constexpr float ParkedCoordinate = -999.0f;   // x, y and z of the place out of sight

using PackageHandler = std::function<void(std::shared_ptr<engine::ContentPackage>)>;

/// A package handler that calls `method` on `mission` only while the mission lives.
template <class Mission>
PackageHandler WhileAlive(Mission* mission, void (Mission::*method)(std::shared_ptr<engine::ContentPackage>)) {
  core::WeakRef<Mission> self(mission);
  return [self, method](std::shared_ptr<engine::ContentPackage> package) {
    if (Mission* m = self.get()) (m->*method)(std::move(package));
  };
}

/// A built-in template, read at the first Make and kept; a failed read is tried again at the next.
class BuiltInTemplate {
 public:
  /// `owner` names the mission in the log.
  BuiltInTemplate(const char* path, std::string owner);

  /// A new object of the template; none (logged) when it is missing, malformed or cannot be made.
  engine::SceneObject* Make();
  /// Drops the kept template: the next Make reads it again.
  void Forget();

 private:
  const char* m_path;
  std::string m_owner;
  std::optional<nlohmann::json> m_tree;
};

/// Set and not on its way out.
bool IsUsable(const engine::SceneObject* object);
/// Out of sight, at ParkedCoordinate on every axis.
void Park(engine::SceneObject& object);
/// Destroys the object when it is still usable; the handle is reset either way.
void DestroyIfLive(core::WeakRef<engine::SceneObject>& object);
/// Destroys every usable object of the pool and empties it.
void DestroyPool(std::vector<engine::SceneObject*>& pool);

/// "monster/{monsterName}.ab".
std::string MonsterBundlePath(const std::string& monsterName);
/// "component/{0}.ab" with one of ResourcesDefine::mushroomNames drawn at random.
std::string DrawComponentBundlePath();
/// The bundle path of the asset a package has just arrived for: the first still without one ("" when none).
std::string PendingBundlePath(const std::vector<MissionAsset>& assets);

/// A monster object from the content store made ready to wait for its games: the taunt cloud of `fart`,
/// parked. Without a Monster it is logged, destroyed and false.
bool ReadyMonster(engine::SceneObject& object, BuiltInTemplate& fart, std::string_view owner);
/// A prop from the content store made ready: the built-in explosion, switched off, as its last child
/// (none, logged, when it cannot be made), parked.
void ReadyProp(engine::SceneObject& prop, std::string_view owner);
/// `count` sleeping objects of the built-in template `path` into `pool`; fewer (logged) when one cannot be made.
void FillPool(std::vector<engine::SceneObject*>& pool, const char* path, int count, std::string_view owner);
/// Logs a pool that is not `capacity` strong: the game plays it as it is.
void CheckPoolSize(const std::vector<engine::SceneObject*>& pool, int capacity);
/// A running word game has monsters out of its pool: its end puts them back before the pool goes.
void EndPoolGame(GameMode* mode);

/// Where a game's monster stands and which way it faces.
struct Stand {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
/// On the road `lead` beyond the vehicle's stop, facing back at it.
Stand RoadStand(const Vehicle& car, float lead);

/// A phrase game's stage at the vehicle's stop.
struct PhraseStage {
  Stand monster;
  bool withProp = false;            // two or more spawn places
  glm::vec3 propPosition{0.0f};
  glm::vec3 propAngles{0.0f};
};
/// Two or more spawn places: the monster on the first, the prop on the second (angles zero where the stop
/// gives none). Fewer: the monster on the road (RoadStand) and no prop.
PhraseStage PhraseStageAt(const Vehicle& car, float lead);

}  // namespace CardMonsterLoading
