#pragma once
// FillBlankBattleMode: the battle of the two spelling games of a word
// card. One fill-blank monster (the built-in "Prefabs/WordMonsterFillBlank")
// stands at the game point facing the vehicle; the HUD opens the word card
// window on "triggerGame" and the child spells the word there. The window
// reports 100 for a right spelling and 0 for a wrong one or a time-out.
// A right answer pays coins; a wrong one makes the monster smoke, costs a
// life and shakes the camera. Three right answers win, whatever wrong ones
// came between. Nothing is pressed in these games: no gesture listener and
// no idle taunt or attack.
//
// Every turn gets a fresh window: NextTurn closes and destroys the open
// one before "triggerGame" reopens it, so no key, holder or armature of the
// last attempt survives into the next. EndGame leaves the window alone
// (the mission's end closes the HUD's windows) and destroys the monster.
// The concrete modes (WordFillBlankMode ...) give only the game type: the
// two share the guide, so it plays once before whichever comes first.

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "missions/core/BattleGameMode.h"
#include "platform/core/Object.h"

class CardFillBlankMono;

namespace engine {
class SceneObject;
}

class FillBlankBattleMode : public BattleGameMode {
 public:
  static constexpr const char* monsterTemplatePath = "Prefabs/WordMonsterFillBlank";
  static constexpr int requiredCount = 3;
  static constexpr const char* GuideKey = "WordFillBlank";
  static constexpr const char* GuideVideo = "guide/word_fillblank.mp4";
  static constexpr const char* WrongLine = "Dialogs/糟糕，拼错了!";
  static constexpr float CameraDistance = 8.0f;              // from the monster towards the vehicle
  static constexpr float CameraLookHeight = 2.0f;            // the camera looks this far above the monster's feet

  float progress = 0.0f;                                     // share of the game done, 0..1
  core::WeakRef<engine::SceneObject> monsterObject;          // made by Init, destroyed by EndGame
  core::WeakRef<CardFillBlankMono> monster;                  // its smoke; none when the template has none
  ContentRef<WordData> word;                                 // the word to spell, from the game item

  FillBlankBattleMode();
  ~FillBlankBattleMode() override;

  std::string GetGuideVideo() const override { return GuideVideo; }
  std::string GetGuideKey() const override { return GuideKey; }
  std::string GetEncounterLine() const override { return "Dialogs/前方发现破坏兽!"; }
  bool IsComplete() const override;                          // requiredCount right answers

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                    // the word, and the monster at the game point
  void StartGame(bool isAwakeGame) override;                 // turn, combat camera, guide, window, Recording
  void EndGame() override;                                   // Stopped, the monster destroyed, "endGame"

  /// Right answers still needed: 3, 2, 1, 0.
  int GetRemainingCount() const;

 protected:
  std::string GetInstructionLine() const override { return "Dialogs/填空题"; }

  void AttackMonster() override;                             // coins at the monster; it is not hurt
  void MonsterStrikesBack() override;                        // the line, the damage shake, the smoke
  void RetrySpeech() override;                               // the window again, nothing counted
  void NextTurn() override;                                  // smoke off, window gone, progress, next or finish

  void RaiseTriggerGame();                                   // "triggerGame" [GameType, word]
  void RaiseRefreshCount();                                  // "refreshGameCount" [GetRemainingCount()]
  static void CloseWindow();                                 // the word card window closed and destroyed
};
