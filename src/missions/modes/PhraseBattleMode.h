#pragma once
// PhraseBattleMode: the battle of the four phrase games. One monster in
// front of the vehicle carries the phrase; the child presses and holds it
// (a drag gesture whose ray from the vehicle camera hits an "Animal"
// collider), reads aloud and lets go. A pass fires the vehicle at the
// monster, a fail has the monster strike back (a life, shown after 1 s,
// and the mushroom beside it grows). Three passes win. The concrete modes
// (PhraseFollowReadMode ...) give the game type, the guide and the lines.
//
// The mushroom is optional: a path with one spawn point gives none, and
// then every mushroom step does nothing. Every delayed step is an owned
// timer (After) and checks that the monster (or vehicle, or mushroom) is
// still set: EndGame cancels the timers and clears all three. The gesture
// listener lives from the end of the start to EndGame, or to the last
// life (OnOutOfLives).

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "missions/modes/PhraseMonsterBattleMode.h"
#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tween.h"
#include "world/monster/Monster.h"

class PhraseBattleMode : public PhraseMonsterBattleMode {
 public:
  static constexpr int RequiredReadings = 3;
  static constexpr const char* RunAwayLine = "Dialogs/破坏兽逃走了，快追";
  static constexpr float MushroomMaxScale = 2.0f;

  core::WeakRef<engine::SceneObject> mushroom;        // from SetMushroom, or none; its last child explodes
  float hitDamage = 0.08f;                            // hit points a pass takes (full is 1)

  PhraseBattleMode();
  ~PhraseBattleMode() override;

  /// The monster: shown, shielded, working. Before Init.
  void SetMonster(engine::SceneObject* monsterObject);
  /// The mushroom beside the monster: silent, placed, its explosion at scale 2, shown. After Init.
  void SetMushroom(engine::SceneObject* mushroom, glm::vec3 position, glm::vec3 eulerAngles);

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                // the phrase onto the monster, the monster placed
  void StartGame(bool isAwakeGame) override;              // turn, combat camera, guide, then Playing
  bool IsComplete() const override;                       // GetRemainingCount() == 0
  float GetLifeLossDelay() const override;                // 1

  /// Passes still needed: 3, 2, 1, 0.
  virtual int GetRemainingCount() const;

 protected:
  void NextTurn() override;
  void PlayResultLine() override;                         // the run-away line when complete
  void HitMonster(Monster& monster) override;             // hitDamage off its hit points
  void OnHeld(Monster& monster) override;                 // the mushroom goes quiet
  void OnLetGo() override;                                // and sounds again
  void OnMonsterAttackEnd() override;                     // the base's, then the mushroom grows
  void ReleaseStage() override;                           // the explosion completed, the mushroom reset and dropped

  virtual bool ShowsHint() const;                         // true: a failed reading shows the crow hint
  virtual void BeginTurn();                               // "triggerGame", then "refreshGameCount"

  Monster* monsterComponent() const { return monster.get(); }
  void MuteMushroom();
  void UnmuteMushroom();
  void RaiseRefreshCount();                               // "refreshGameCount" [GetRemainingCount()]

 private:
  void ExplodeMushroom();
  void FinishExplosion();                                 // the explosion back under the mushroom, hidden

  tween::TweenPtr m_explodeTween;                         // the mushroom's shrink while it explodes
  core::WeakRef<engine::SceneObject> m_explosion;         // the detached explosion during that shrink
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  Pose m_explosionPose;                                   // its place under the mushroom, to put it back
};
