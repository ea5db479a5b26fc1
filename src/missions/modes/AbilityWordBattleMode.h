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
// The stage, the press and the pool are CardMonsterBattleMode's, as in
// the word battle: retired monsters go back to the pool before the next
// word goes out, so three objects always suffice, and a retreat is cut
// short whenever its object goes back. EndGame puts every taken object
// back and the pool to sleep.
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
#include "missions/modes/CardMonsterBattleMode.h"

class CardMoveMonoBase;

class AbilityWordBattleMode : public CardMonsterBattleMode {
 public:
  static constexpr int MaxLiving = 3;                 // monsters out at once, at most

  std::vector<ContentRef<WordData>> words;            // from the word-list item, in its order
  int wordIndex = 0;                                  // the next word to send out
  std::function<void(GameType, float)> onAbilityResult;   // (GetGameType(), passes / readings), once, at the end

  AbilityWordBattleMode();
  ~AbilityWordBattleMode() override;

  void Init(Vehicle* vehicle, std::shared_ptr<GameItem> gameItem, bool isLastGame, glm::vec3 position,
            glm::quat rotation) override;                 // the list, areas, one monster for each first word
  void ReceiveScore(float score) override;                 // the base's, for the reading just released only
  bool IsComplete() const override;                        // no monster left and every word sent out

  /// Monsters out at the start and kept out while words are left: min(3, words).
  int GetStartCount() const;

 protected:
  void NextTurn() override;                                // retire, refill, progress, then result or turn
  /// It runs away, out of the game: never copied, never pressed again.
  void OnStruckBack(CardMoveMonoBase& monster) override;
  /// A retreat must not carry the object off once it is back in the pool.
  void BeforePool(CardMoveMonoBase& monster) override;
  void OnMonsterAttackEnd() override;                      // nothing once the last life has stopped the game
  void OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive) override;   // likewise
  void RetireMonster() override;                           // out of the living first, then the base's

 private:
  void Complete();                                         // the result now, the finish 1 s later
};
