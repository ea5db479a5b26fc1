#pragma once
// WordCardBattleMode: the battle of the word reading games. Card monsters
// (CardMoveMonoBase actors carrying a word card) roam in four areas in
// front of the vehicle: a main area for one monster, two flanks and a
// rear. The child presses and holds a monster (a drag whose ray from the
// vehicle camera hits an "Animal" collider), reads its word and lets go.
// A pass kills the monster; a fail costs a life at once, the monster fires
// back and, while there is room, a copy with the same word splits off.
// The game is won when no monster is left. The concrete modes
// (WordFollowReadMode ...) give the game type, the guide, the lines and
// the number of monsters.
//
// The monsters come from the mission's pool of sleeping objects, which the
// mode keeps by reference: taken from its front, dead ones put back at its
// end. EndGame puts the living ones back too (and a killed one not yet
// retired) and puts the whole pool to sleep, then drops its reference
// only: the mission keeps its objects for its next word game and destroys
// them itself. A send-out from an empty pool sends nothing and logs.
//
// Every delayed step is an owned timer (After) and checks what it uses is
// still set; a stopped mode's NextTurn does nothing.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "framework/timers/Timer.h"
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

class WordCardBattleMode : public BattleGameMode, public IMonsterTip {
 public:
  static constexpr float AutoPressInterval = 5.0f;    // the automatic play presses every 5 s
  static constexpr float AutoReleaseDelay = 3.0f;     // and lets go 3 s later

  core::WeakRef<CardMoveMonoBase> currentMonster;     // the monster last pressed; cleared when retired
  std::vector<core::WeakRef<CardMoveMonoBase>> monsters;   // living, in send-out order; [0] names the turn
  glm::vec3 spawnPosition{0.0f};                      // the game point, from Init
  glm::quat spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::shared_ptr<SimpleArea>> areas;     // main, first flank, second flank, rear
  std::vector<engine::SceneObject*>* monsterPool = nullptr;   // the mission's list, or none
  float copyDashTime = 1.0f;                          // longest move of a split-off copy into its area
  glm::vec3 cameraAngles{0.0f, 180.0f, 0.0f};         // the combat camera, on top of spawnRotation
  glm::vec3 cameraOffset{0.0f, 3.2f, 4.0f};           // from spawnPosition, in spawnRotation
  float progress = 0.0f;                              // share of the game done, 0..1
  Timer::Ptr autoPlayTimer;                           // the automatic play's loop, or none

  WordCardBattleMode();
  ~WordCardBattleMode() override;

  /// The mission's pool of sleeping monster objects, kept by reference (not copied). Before Init.
  void SetMonsterPool(std::vector<engine::SceneObject*>& pool);
  /// Whether a pool is set (EndGame drops it).
  bool HasMonsterPool() const { return monsterPool != nullptr; }

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                 // areas, then GetMonsterCount monsters of the word
  void StartGame(bool isAwakeGame) override;               // combat camera, guide, gestures, "triggerGame", Playing
  void EndGame() override;                                 // Stopped; monsters back to the pool, asleep; "endGame"
  bool IsComplete() const override;                        // no monster left
  void ShowMonsterTip() override;                          // the word tip over the pressed monster, if any

  /// Monsters sent out at the start.
  virtual int GetMonsterCount() const = 0;
  /// The most monsters alive at once: 2 × GetMonsterCount.
  virtual int GetMaxMonsterCount() const;
  /// Whether a failed reading may split off a copy: fewer than GetMaxMonsterCount alive.
  virtual bool CanAddMonster() const;
  /// Whether the head tip shows the English beside the Chinese (true).
  virtual bool ShowsEnglishTip() const;
  /// Whether a failed reading shows the crow hint (true).
  virtual bool ShowsHint() const;
  /// A press on a monster object: in Playing, lock and enlarge it and start the recording.
  virtual void SelectMonster(engine::SceneObject* monsterObject);
  /// The finger let go: in Recording, the reading goes to evaluation.
  virtual void ReleaseMonster();

  /// One gesture of the recogniser: a Started drag on an "Animal" collider presses, an Ended drag releases.
  void OnGesture(const gui::Gesture& gesture) override;
  /// In Playing: presses a random living monster and lets go 3 s later.
  void AutoPress();
  /// AutoPress every 5 s until StopAutoPlay or EndGame. Nothing in the game starts it.
  void StartAutoPlay();
  void StopAutoPlay();                                     // cancels the loop; a pending release still comes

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

  void AttackMonster() override;
  void MonsterStrikesBack() override;
  void RetrySpeech() override;
  void NextTurn() override;

  /// Init's common steps: the vehicle, the last-game flag, the game point and its areas.
  void Prepare(Vehicle* vehicle, bool isLastGame, glm::vec3 position, glm::quat rotation);
  /// Areas of the game point: main before it, flanks and rear behind that.
  void CreateRoamArea(glm::vec3 position, glm::quat rotation);
  /// The next pool object with `word`, sent into PickArea's area; false (and a log) when none is left.
  bool SpawnMonster(const ContentRef<WordData>& word);
  /// A copy of `source`'s word, dashing from where `source` stands into PickArea's area.
  void SpawnCopy(CardMoveMonoBase& source);
  /// The dead currentMonster out of its area and back to the pool; a living one into a vacated main area.
  void RetireMonster();
  void SetCollidersEnabled(bool enabled);                  // every collider of every living monster
  void RaiseTriggerGame();                                 // "triggerGame" [GameType, monsters[0]'s word]
  /// Living monsters whose word is the same record as `word`.
  int CountLiving(const ContentRef<WordData>& word) const;
  /// The living monster of `object` (or of an ancestor: the collider may sit on a part), or null.
  CardMoveMonoBase* LivingMonsterOf(engine::SceneObject* object) const;
  /// Whether both name one live record (two records that spell alike are different words).
  static bool IsSameWord(const ContentRef<WordData>& a, const ContentRef<WordData>& b);

 private:
  CardMoveMonoBase* TakeFromPool(const ContentRef<WordData>& word);   // set up and appended to monsters
  void RemoveLiving(CardMoveMonoBase* monster);
  void OnMonsterAttackEnd();
  void OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive);

};
