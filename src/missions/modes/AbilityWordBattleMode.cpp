#include "missions/modes/AbilityWordBattleMode.h"

#include <algorithm>

#include "exercises/magiccard/CardMoveMonoBase.h"
#include "missions/modes/BattleStaging.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kFinishDelay = 1.0f;

}  // namespace

AbilityWordBattleMode::AbilityWordBattleMode() = default;

AbilityWordBattleMode::~AbilityWordBattleMode() = default;

void AbilityWordBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                                 glm::quat rotation) {
  Prepare(v, last, position, rotation);
  if (auto* list = dynamic_cast<WordListGameItem*>(gameItem.get())) words = list->datas;
  if (words.empty()) core::Log::warning("[AbilityWordBattleMode] no words: no monster to send out");
  for (int i = 0; i < GetStartCount() && wordIndex < static_cast<int>(words.size()); ++i)
    SpawnMonster(words[static_cast<std::size_t>(wordIndex++)]);
}

void AbilityWordBattleMode::ReceiveScore(float value) {
  // One scored reading per word: only the reading just released counts (Scored is a score kept over a pause).
  if (state != BattleState::Evaluating && state != BattleState::Scored) return;
  BattleGameMode::ReceiveScore(value);
}

bool AbilityWordBattleMode::IsComplete() const {
  return monsters.empty() && wordIndex >= static_cast<int>(words.size());
}

int AbilityWordBattleMode::GetStartCount() const { return std::min(MaxLiving, static_cast<int>(words.size())); }

void AbilityWordBattleMode::OnStruckBack(CardMoveMonoBase& monster) {
  // Out of the game: it keeps its place in its area until the next turn retires it, but is no longer
  // a living monster, so no press finds it and no turn names it.
  monster.RunAway();
  RemoveLiving(&monster);
}

void AbilityWordBattleMode::BeforePool(CardMoveMonoBase& monster) {
  // The retreat lasts longer than the answer delay: its object may go out with the next word at once.
  tween::killAll(monster.sceneObject().transform());
}

void AbilityWordBattleMode::OnMonsterAttackEnd() {
  if (IsStopped()) return;
  CardMonsterBattleMode::OnMonsterAttackEnd();
}

void AbilityWordBattleMode::OnIdleAttackEnd(CardMoveMonoBase* attacker, bool alive) {
  // The last life stopped the game: the battle stands as the failed screen finds it.
  if (IsStopped()) return;
  CardMonsterBattleMode::OnIdleAttackEnd(attacker, alive);
}

void AbilityWordBattleMode::RetireMonster() {
  // A turn that comes before the end of the monster's attack (a resume cuts the delay short) still
  // takes it out of the game.
  if (CardMoveMonoBase* m = currentMonster.get()) RemoveLiving(m);
  CardMonsterBattleMode::RetireMonster();
}

void AbilityWordBattleMode::NextTurn() {
  if (IsStopped() || isPaused || state == BattleState::Finishing) return;
  if (!ShowsEnglishTip())
    if (CardMoveMonoBase* m = currentMonster.get()) m->HideHeadIcon();
  // A passed and a failed word alike are done: retired first, so its object is back in the pool for
  // the next word.
  RetireMonster();
  if (!IsComplete() && static_cast<int>(monsters.size()) < GetStartCount() &&
      wordIndex < static_cast<int>(words.size()))
    SpawnMonster(words[static_cast<std::size_t>(wordIndex++)]);
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  progress += (1.0f - progress) / static_cast<float>(monsters.size() + 1);
  if (onProgress) onProgress(progress * 0.7f + 0.3f);
  PlayResultLine();
  if (complete) {
    Complete();
    return;
  }
  StartIdleTimer();
  RaiseTriggerGame();
}

void AbilityWordBattleMode::Complete() {
  StopIdleTimer();
  // Taken first: the mission may drop this mode from within its report.
  auto report = onAbilityResult;
  After(kFinishDelay, [this] { FinishGame(); });
  if (report) report(GetGameType(), BattleStaging::PassShare(correctCount, failCount));
}
