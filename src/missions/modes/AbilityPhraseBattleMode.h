#pragma once
// AbilityPhraseBattleMode: the phrase games of an ability-test card. The
// staging and the press-hold-release reading are the phrase battle's (a
// standing monster facing the vehicle, the optional mushroom beside it,
// the combat camera, "attackTrigger" while held), but the game is a test:
// every scored reading, passed or failed, moves on to the next phrase of
// the list, and when each phrase has been read once the mode hands the
// mission the share of passes (onAbilityResult) and finishes 1 s later.
// A pass only plays the monster's hit animation: it never loses hit
// points. A failed reading shows no hint, and a lost life shows at once.
// The concrete modes (AbilityPhraseDirectReadMode ...) give the game
// type, the guide and the lines.
//
// As in every battle, the delayed steps (the shot's landing, the end of
// the monster's attacks, the finish) are owned timers that end with
// EndGame, and the last life stops the mode: no turn, no result follows.
// Without a mushroom (a path with one spawn point) every mushroom step
// does nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentRef.h"
#include "content/PhraseData.h"
#include "missions/core/BattleGameMode.h"
#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/Monster.h"

namespace gui {
struct Gesture;
}

class AbilityPhraseBattleMode : public BattleGameMode {
 public:
  static constexpr float MushroomMaxScale = 2.0f;

  core::WeakRef<engine::SceneObject> monsterObject;   // from SetMonster, until EndGame
  core::WeakRef<Monster> monster;                     // its Monster; data() is the current phrase
  core::WeakRef<engine::SceneObject> mushroom;        // from SetMushroom, or none
  glm::vec3 cameraAngles{-4.0f, 180.0f, 0.0f};        // the combat camera, on top of the monster's rotation
  std::vector<ContentRef<PhraseData>> phrases;        // the list to read, each once; from Init
  int phraseIndex = 0;                                // the phrase being read
  std::function<void(GameType, float)> onAbilityResult;   // (GetGameType(), passes / readings), once, at the end

  AbilityPhraseBattleMode();
  ~AbilityPhraseBattleMode() override;

  /// The monster: shown, shielded, working. Before Init.
  void SetMonster(engine::SceneObject* monsterObject);
  /// The mushroom beside the monster: silent, placed, its last child at scale 2, shown. Only with two spawn points.
  void SetMushroom(engine::SceneObject* mushroom, glm::vec3 position, glm::vec3 eulerAngles);

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                // the list, its first phrase onto the monster, placed
  void StartGame(bool isAwakeGame) override;              // turn, combat camera, guide, then Playing
  void EndGame() override;                                // Stopped, everything released, "endGame"
  void ReceiveScore(float score) override;                // the base's, but nothing once the list is done
  bool IsComplete() const override;                       // every phrase read once

  /// Phrases still to read: the list's size down to 0.
  virtual int GetRemainingCount() const;
  /// One gesture of the recogniser: a Started drag on an "Animal" collider presses, an Ended drag releases.
  void OnGesture(const gui::Gesture& gesture) override;

 protected:
  float GetAttackDuration() const override;               // 1
  void OnIdleTaunt() override;                            // the fart, then the base's attack timer
  void OnIdleAttack() override;                           // the monster attacks: a life at once, no fail
  void StopIdleTimer() override;                          // also ends the fart

  void AttackMonster() override;                          // the shot; on landing the hit animation only
  void MonsterStrikesBack() override;                     // the attack, then the damage shake and the mushroom
  void RetrySpeech() override;                            // the same phrase again, nothing counted
  void NextTurn() override;                               // progress, then the next phrase or the result
  void PlayResultLine() override;

  virtual void OnMonsterPressed(engine::SceneObject* target);   // Playing -> Recording, "attackTrigger" true
  virtual void OnMonsterReleased();                       // Recording -> Evaluating, "attackTrigger" false

 private:
  void BeginTurn();                                       // "triggerGame", then "refreshGameCount"
  void Complete();                                        // the result now, the finish 1 s later
  void RaiseTriggerGame();
  void ShowPopup();
  void HidePopup();
  void SetMushroomSound(bool on);
  void GrowMushroom();
  void ResetMushroom();
  void HideMonster();
  void OnMonsterAttackEnd();
  void OnIdleAttackEnd();
};
