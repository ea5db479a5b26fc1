#pragma once
// PhraseMonsterBattleMode: the base of the battles against one Monster
// carrying a phrase (PhraseBattleMode, AbilityPhraseBattleMode,
// TranslationPhraseMode). It keeps the monster, hears the press-and-hold
// (a drag whose ray from the vehicle camera hits an "Animal" collider, and
// its release), shows the sentence popup over the monster's head while a
// reading is on, raises "triggerGame" with the monster's phrase, has the
// monster fart as the idle taunt and attack as the idle attack, fires the
// vehicle at it on a pass and has it strike back on a fail.
//
// What the battles do differently stays theirs: what a shot does to the
// monster (HitMonster), what else happens while it is held and let go
// (OnHeld, OnLetGo), what an idle attack costs (OnIdleAttackEnd), and
// what EndGame puts back besides the monster (ReleaseStage). Every delayed
// step is an owned timer and checks that the monster (or the vehicle) is
// still set: EndGame hides the monster and clears both.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "missions/core/BattleGameMode.h"
#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/Monster.h"

namespace gui {
struct Gesture;
}

class PhraseMonsterBattleMode : public BattleGameMode {
 public:
  core::WeakRef<engine::SceneObject> monsterObject;   // from SetMonster, until EndGame
  core::WeakRef<Monster> monster;                     // its Monster; data() is the current phrase
  glm::vec3 cameraAngles;                             // the combat camera, on top of the pose's rotation

  ~PhraseMonsterBattleMode() override;

  void EndGame() override;                                // Stopped, ReleaseStage, monster hidden, "endGame"
  /// One gesture of the recogniser: a Started drag on an "Animal" collider presses, an Ended drag releases.
  void OnGesture(const gui::Gesture& gesture) override;

 protected:
  static constexpr float ShakeSeconds = 0.5f;             // the vehicle's shake when a monster's attack lands

  explicit PhraseMonsterBattleMode(glm::vec3 cameraAngles);

  float GetAttackDuration() const override;               // 1
  void OnIdleTaunt() override;                            // the fart, then the base's attack timer
  void OnIdleAttack() override;                           // the monster attacks; OnIdleAttackEnd after it
  void StopIdleTimer() override;                          // also ends the fart

  void AttackMonster() override;                          // the vehicle fires; on landing HitMonster, coins, score
  void MonsterStrikesBack() override;                     // the score, the monster's attack; OnMonsterAttackEnd after it
  void RetrySpeech() override;                            // the same phrase asked again, nothing counted

  virtual void OnMonsterPressed(engine::SceneObject* target);   // Playing -> Recording, OnHeld, "attackTrigger" true
  virtual void OnMonsterReleased();                       // Recording -> Evaluating, "attackTrigger" false, OnLetGo
  /// What the vehicle's shot does to the monster when it lands.
  virtual void HitMonster(Monster& monster) = 0;
  /// What else a press does to the held monster and its stage (after its shield goes down).
  virtual void OnHeld(Monster& monster) = 0;
  /// What else letting go does (after the shield is up again); base: nothing.
  virtual void OnLetGo() {}
  /// The end of the monster's attack after a fail: it stops, the vehicle shakes.
  virtual void OnMonsterAttackEnd();
  /// The end of an idle attack: the attack stops, a life goes, the vehicle shakes, the idle chain goes on
  /// while the battle plays.
  virtual void OnIdleAttackEnd();
  /// EndGame's own step before the monster is hidden: what the battle set on the stage goes back.
  virtual void ReleaseStage() {}

  /// The monster object and its Monster (a warning without one); nothing else changes.
  void BindMonster(engine::SceneObject* object);
  /// The bound monster shown, shielded and working.
  void WakeMonster();
  /// The bound monster at `position`, turned by `rotation`.
  void PlaceMonster(glm::vec3 position, glm::quat rotation);
  /// The monster turns to the vehicle and roars, the camera glides before it (its height, at least 2.5),
  /// then EnterCombat's guide and `afterGuide`.
  void ConfrontMonster(std::function<void()> afterGuide);
  void ShowPopup();                                       // the sentence popup over the monster's head
  void HidePopup();
  void HideMonster();
  void RaiseTriggerGame();                                // "triggerGame" [GameType, the monster's phrase]
  void ShowPhraseHint();                                  // the crow hint with the monster's phrase
  /// The final victory line, `completeLine` when the game is complete, or "Good!" every second pass in a row.
  void PlayPhraseResultLine(const char* completeLine);
};
