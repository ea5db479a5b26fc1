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
#include "missions/modes/PhraseMonsterBattleMode.h"
#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/Monster.h"

class AbilityPhraseBattleMode : public PhraseMonsterBattleMode {
 public:
  static constexpr float MushroomMaxScale = 2.0f;

  core::WeakRef<engine::SceneObject> mushroom;        // from SetMushroom, or none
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
  void ReceiveScore(float score) override;                // the base's, but nothing once the list is done
  bool IsComplete() const override;                       // every phrase read once

  /// Phrases still to read: the list's size down to 0.
  virtual int GetRemainingCount() const;

 protected:
  void NextTurn() override;                               // progress, then the next phrase or the result
  void PlayResultLine() override;                         // the good-win line when complete
  void HitMonster(Monster& monster) override;             // the hit animation only
  void OnHeld(Monster& monster) override;                 // the mushroom goes quiet
  void OnLetGo() override;                                // and sounds again
  void OnMonsterAttackEnd() override;                     // the base's, then the mushroom grows
  void ReleaseStage() override;                           // the mushroom reset and dropped

 private:
  void BeginTurn();                                       // "triggerGame", then "refreshGameCount"
  void Complete();                                        // the result now, the finish 1 s later
};
