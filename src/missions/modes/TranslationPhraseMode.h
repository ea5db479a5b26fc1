#pragma once
// TranslationPhraseMode: the phrase game of a translation card (GameType
// 13). The HUD shows the phrase's Chinese; one monster roams an 8 x 8
// area on the far side of the game point, always facing the vehicle
// camera, and carries the phrase. The child presses and holds it (it
// stops roaming while held), says the English and lets go. One pass wins:
// the vehicle's shot takes all its hit points. A fail has it strike back
// and costs a life, shown at once; an idle child is taunted and then
// attacked, which counts as a fail in the result line too. After a fail
// or a lost evaluation the monster roams again and the same phrase is
// asked again.
//
// Unlike the phrase battle there is no mushroom, no counter and no wait
// for a resume in NextTurn. Every delayed step is an owned timer and
// checks that the monster (or the vehicle) is still set: EndGame clears
// both. The last life stops the mode and drops the gesture listener.

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "missions/modes/PhraseMonsterBattleMode.h"
#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/Monster.h"
#include "world/spawn/SimpleArea.h"

class TranslationPhraseMode : public PhraseMonsterBattleMode {
 public:
  static constexpr float RoamDepth = 8.0f;          // the roaming area's size, along and across the view

  float hitDamage = 1.0f;                            // a pass takes all the monster's hit points
  glm::vec3 spawnPosition{0.0f};                     // the game point, from Init
  glm::quat spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};   // looking from the game point towards the vehicle
  std::shared_ptr<SimpleArea> roamArea;              // the monster's own area, from Init

  TranslationPhraseMode();
  ~TranslationPhraseMode() override;

  GameType GetGameType() const override { return GameType::TranslationPhrase; }
  std::string GetGuideVideo() const override { return "guide/translation_phrase.mp4"; }
  std::string GetGuideKey() const override { return "TranslationPhrase"; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }

  /// The monster object and its Monster; nothing else changes. Before Init.
  void SetMonster(engine::SceneObject* monsterObject);
  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                // the phrase onto the monster, which starts roaming its area
  void StartGame(bool isAwakeGame) override;              // combat camera, guide, listener, facing the camera, Playing
  bool IsComplete() const override;                       // one pass

  /// The 8 x 8 flat area (capacity 1, a main area) whose near edge runs through `position`, away from
  /// where `rotation` looks.
  static std::shared_ptr<SimpleArea> CreateRoamArea(glm::vec3 position, glm::quat rotation);

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/翻译题"; }
  void OnIdleAttack() override;                           // the monster holds still, then the base's attack
  void OnIdleAttackEnd() override;                        // it roams again; a fail and a life
  void RetrySpeech() override;                            // roaming again, the phrase asked again
  void NextTurn() override;
  void HitMonster(Monster& monster) override;             // hitDamage: the hit kills the monster
  void OnHeld(Monster& monster) override;                 // locked from the press to the answer
  void ReleaseStage() override;                           // locked: a hidden monster must not walk on

 private:
  void Roam();                                            // the monster roams its area again
};
