#pragma once
// AbilityWordBattleMode: the word games of an ability-test card. The stage
// and the press-hold-release reading are the word battle's (card monsters
// roaming in a main area, two flanks and a rear in front of the vehicle,
// the combat camera, "attackTrigger" while held), but the game is a test:
// every word gets exactly one scored reading. A pass kills the monster; a
// fail costs a life, the monster fires back and then runs away, out of the
// game: it is never copied and can never be pressed again. Either way the
// word is done, and while words are left the next one comes in at the next
// turn, up to three monsters at once. When the last word is done the mode
// hands the mission the share of passes (onAbilityResult) and finishes 1 s
// later. The concrete modes (AbilityWordDirectReadMode ...) give the game
// type, the guide and the lines.
//
// The monsters come from the mission's pool of sleeping objects, kept by
// reference as in the word battle: taken from its front, retired ones put
// back at its end before the next word goes out, so three objects always
// suffice. EndGame puts every taken object back and the pool to sleep.
//
// As in every battle, the delayed steps (the end of a monster's attack, of
// an idle attack, the finish) are owned timers or check the mode is still
// running, and the last life stops the mode: no turn, no result follows.

#include <functional>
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

class AbilityWordBattleMode : public BattleGameMode, public IMonsterTip {
 public:
  static constexpr int MaxLiving = 3;                 // monsters out at once, at most

  core::WeakRef<CardMoveMonoBase> currentMonster;     // the monster last pressed; cleared when retired
  std::vector<core::WeakRef<CardMoveMonoBase>> monsters;   // living, in send-out order; [0] names the turn
  glm::vec3 spawnPosition{0.0f};                      // the game point, from Init
  glm::quat spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::shared_ptr<SimpleArea>> areas;     // main, first flank, second flank, rear
  std::vector<engine::SceneObject*>* monsterPool = nullptr;   // the mission's list, or none
  glm::vec3 cameraAngles{0.0f, 180.0f, 0.0f};         // the combat camera, on top of spawnRotation
  glm::vec3 cameraOffset{0.0f, 3.2f, 4.0f};           // from spawnPosition, in spawnRotation
  float progress = 0.0f;                              // share of the game done, 0..1
  std::vector<ContentRef<WordData>> words;            // from the word-list item, in its order
  int wordIndex = 0;                                  // the next word to send out
  std::function<void(GameType, float)> onAbilityResult;   // (GetGameType(), passes / readings), once, at the end

  AbilityWordBattleMode();
  ~AbilityWordBattleMode() override;

  /// The mission's pool of sleeping monster objects, kept by reference (not copied). Before Init.
  void SetMonsterPool(std::vector<engine::SceneObject*>& pool);
  /// Whether a pool is set (EndGame drops it).
  bool HasMonsterPool() const { return monsterPool != nullptr; }

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                 // the list, areas, one monster for each first word
  void StartGame(bool isAwakeGame) override;               // combat camera, guide, gestures, "triggerGame", Playing
  void EndGame() override;                                 // Stopped; monsters back to the pool, asleep; "endGame"
  void ReceiveScore(float score) override;                 // the base's, for the reading just released only
  bool IsComplete() const override;                        // no monster left and every word sent out
  void ShowMonsterTip() override;                          // the word tip over the pressed monster, if any

  /// Monsters out at the start and kept out while words are left: min(3, words).
  int GetStartCount() const;
  /// Whether the head tip shows the English beside the Chinese while a monster is held (true).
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
  float GetNextDelay() const override;                     // 1 after every scored reading
  void StartIdleTimer() override;                          // taunt in 5 s, or attack in 5 s when smoking
  void OnIdleTaunt() override;                             // the main-area monster smokes; attack in 5 s
  void OnIdleAttack() override;                            // the main-area monster fires: a life, no fail

  void AttackMonster() override;                           // the kill
  void MonsterStrikesBack() override;                      // the monster fires, then runs away
  void RetrySpeech() override;                             // the same monster again, nothing counted
  void NextTurn() override;                                // retire, refill, progress, then result or turn

 private:
  void CreateRoamArea(glm::vec3 position, glm::quat rotation);
  bool SpawnMonster(const ContentRef<WordData>& word);     // false (and a log) when the pool is empty
  void RetireMonster();                                    // currentMonster out of its area, to the pool
  void SetCollidersEnabled(bool enabled);                  // every collider of every living monster
  void RaiseTriggerGame();                                 // "triggerGame" [GameType, monsters[0]'s word]
  CardMoveMonoBase* LivingMonsterOf(engine::SceneObject* object) const;
  void RemoveLiving(CardMoveMonoBase* monster);
  void OnMonsterAttackEnd();
  void OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive);
  void Complete();                                         // the result now, the finish 1 s later
};
