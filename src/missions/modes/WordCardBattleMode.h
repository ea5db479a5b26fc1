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
// The stage, the press and the pool are CardMonsterBattleMode's: dead
// monsters go back to the mission's pool at the next turn, and EndGame
// gives back every object taken. A send-out from an empty pool sends
// nothing and logs. A stopped mode's NextTurn does nothing.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/ContentRef.h"
#include "content/WordData.h"
#include "framework/timers/Timer.h"
#include "missions/modes/CardMonsterBattleMode.h"

class CardMoveMonoBase;

class WordCardBattleMode : public CardMonsterBattleMode {
 public:
  static constexpr float AutoPressInterval = 5.0f;    // the automatic play presses every 5 s
  static constexpr float AutoReleaseDelay = 3.0f;     // and lets go 3 s later

  float copyDashTime = 1.0f;                          // longest move of a split-off copy into its area
  Timer::Ptr autoPlayTimer;                           // the automatic play's loop, or none

  WordCardBattleMode();
  ~WordCardBattleMode() override;

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                 // areas, then GetMonsterCount monsters of the word
  void EndGame() override;                                 // the automatic play stopped, then the base's
  bool IsComplete() const override;                        // no monster left

  /// Monsters sent out at the start.
  virtual int GetMonsterCount() const = 0;
  /// The most monsters alive at once: 2 × GetMonsterCount.
  virtual int GetMaxMonsterCount() const;
  /// Whether a failed reading may split off a copy: fewer than GetMaxMonsterCount alive.
  virtual bool CanAddMonster() const;
  /// Whether a failed reading shows the crow hint (true).
  virtual bool ShowsHint() const;

  /// In Playing: presses a random living monster and lets go 3 s later.
  void AutoPress();
  /// AutoPress every 5 s until StopAutoPlay or EndGame. Nothing in the game starts it.
  void StartAutoPlay();
  void StopAutoPlay();                                     // cancels the loop; a pending release still comes

 protected:
  void NextTurn() override;
  /// A copy splits off while there is room (CanAddMonster).
  void OnStruckBack(CardMoveMonoBase& monster) override;

  /// A copy of `source`'s word, dashing from where `source` stands into PickArea's area.
  void SpawnCopy(CardMoveMonoBase& source);
  /// Living monsters whose word is the same record as `word`.
  int CountLiving(const ContentRef<WordData>& word) const;
  /// Whether both name one live record (two records that spell alike are different words).
  static bool IsSameWord(const ContentRef<WordData>& a, const ContentRef<WordData>& b);
};
