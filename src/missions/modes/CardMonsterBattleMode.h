#pragma once
// CardMonsterBattleMode: the base of the word battles (WordCardBattleMode,
// AbilityWordBattleMode). Card monsters (CardMoveMonoBase actors carrying
// a word card) roam in four areas in front of the vehicle: a main area for
// one monster, two flanks and a rear. The child presses and holds a
// monster (a drag whose ray from the vehicle camera hits an "Animal"
// collider), reads its word and lets go. A pass kills the monster; a fail
// has it fire back with every collider off, and then OnStruckBack says
// what becomes of it. A silent child is taunted by the main-area monster's
// smoke and attacked 5 s later.
//
// The monsters come from the mission's pool of sleeping objects, which the
// mode keeps by reference: taken from its front, retired ones put back at
// its end. EndGame puts the living ones back too (and the one last pressed
// if it is not retired yet) and puts the whole pool to sleep, then drops
// its reference only: the mission keeps its objects for its next word game
// and destroys them itself. A send-out from an empty pool sends nothing and
// logs.
//
// Every delayed step is an owned timer (After) or checks that the mode is
// still running, and checks what it uses is still set.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "missions/core/BattleGameMode.h"
#include "missions/core/IMonsterTip.h"
#include "platform/core/Object.h"

class CardMoveMonoBase;
class SimpleArea;

namespace engine {
class SceneObject;
}
namespace gui {
struct Gesture;
}

class CardMonsterBattleMode : public BattleGameMode, public IMonsterTip {
 public:
  core::WeakRef<CardMoveMonoBase> currentMonster;     // the monster last pressed; cleared when retired
  std::vector<core::WeakRef<CardMoveMonoBase>> monsters;   // living, in send-out order; [0] names the turn
  glm::vec3 spawnPosition{0.0f};                      // the game point, from Init
  glm::quat spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::shared_ptr<SimpleArea>> areas;     // main, first flank, second flank, rear
  std::vector<engine::SceneObject*>* monsterPool = nullptr;   // the mission's list, or none
  glm::vec3 cameraAngles{0.0f, 180.0f, 0.0f};         // the combat camera, on top of spawnRotation
  glm::vec3 cameraOffset{0.0f, 3.2f, 4.0f};           // from spawnPosition, in spawnRotation
  float progress = 0.0f;                              // share of the game done, 0..1

  ~CardMonsterBattleMode() override;

  /// The mission's pool of sleeping monster objects, kept by reference (not copied). Before Init.
  void SetMonsterPool(std::vector<engine::SceneObject*>& pool);
  /// Whether a pool is set (EndGame drops it).
  bool HasMonsterPool() const { return monsterPool != nullptr; }

  void StartGame(bool isAwakeGame) override;               // combat camera, guide, gestures, "triggerGame", Playing
  void EndGame() override;                                 // Stopped; monsters back to the pool, asleep; "endGame"
  void ShowMonsterTip() override;                          // the word tip over the pressed monster, if any

  /// Whether the head tip shows the English beside the Chinese while a monster is held (true). Without it
  /// the English joins the Chinese once the reading is scored.
  virtual bool ShowsEnglishTip() const;
  /// A press on a monster object: in Playing, lock and enlarge it and start the recording.
  virtual void SelectMonster(engine::SceneObject* monsterObject);
  /// The finger let go: in Recording, the reading goes to evaluation.
  virtual void ReleaseMonster();

  /// One gesture of the recogniser: a Started drag on an "Animal" collider presses, an Ended drag releases.
  void OnGesture(const gui::Gesture& gesture) override;

  /// The main area (priority 0), or null before Init / after EndGame.
  std::shared_ptr<SimpleArea> FindMainArea() const;
  /// The first living monster standing in the main area, or null.
  CardMoveMonoBase* FindMainAreaMonster() const;
  /// The area the next monster enters: the first enterable one holding the fewest, in list order.
  std::shared_ptr<SimpleArea> PickArea() const;

 protected:
  CardMonsterBattleMode();

  float GetNextDelay() const override;                     // 1 after every scored reading
  void StartIdleTimer() override;                          // taunt in 5 s, or attack in 5 s when smoking
  void OnIdleTaunt() override;                             // the main-area monster smokes; attack in 5 s
  void OnIdleAttack() override;                            // the main-area monster fires: a life, no fail

  void AttackMonster() override;                           // the kill
  void MonsterStrikesBack() override;                      // the monster fires; OnMonsterAttackEnd after it
  void RetrySpeech() override;                             // the same monster again, nothing counted

  /// What becomes of a monster that has fired back, once its attack is over.
  virtual void OnStruckBack(CardMoveMonoBase& monster) = 0;
  /// A taken monster about to go back to the pool (retired, or at the end); base: nothing.
  virtual void BeforePool(CardMoveMonoBase& /*monster*/) {}
  /// The end of the fire-back: colliders on, the score, then OnStruckBack.
  virtual void OnMonsterAttackEnd();
  /// The end of an idle attack: colliders on, the attacker free, the idle chain on while playing.
  virtual void OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive);
  /// currentMonster out of its area and back to the pool; a living one dashes into a vacated main area.
  virtual void RetireMonster();

  /// Init's common steps: the vehicle, the last-game flag, the game point and its areas.
  void Prepare(Vehicle* vehicle, bool isLastGame, glm::vec3 position, glm::quat rotation);
  /// Areas of the game point: main before it, flanks and rear behind that.
  void CreateRoamArea(glm::vec3 position, glm::quat rotation);
  /// The next pool object with `word`, sent into PickArea's area; false (and a log) when none is left.
  bool SpawnMonster(const ContentRef<WordData>& word);
  /// The next pool object set up with `word` and appended to monsters, or null (logged) when none is left.
  CardMoveMonoBase* TakeFromPool(const ContentRef<WordData>& word);
  void SetCollidersEnabled(bool enabled);                  // every collider of every living monster
  void RaiseTriggerGame();                                 // "triggerGame" [GameType, monsters[0]'s word]
  /// The living monster of `object` (or of an ancestor: the collider may sit on a part), or null.
  CardMoveMonoBase* LivingMonsterOf(engine::SceneObject* object) const;
  void RemoveLiving(CardMoveMonoBase* monster);
};
