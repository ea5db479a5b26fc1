/*
 * Turns a phrase item into a test read front to back. Init fills the list and puts the first
 * phrase on the monster already bound, StartGame opens the first turn once the confrontation calls
 * back, and NextTurn then moves phraseIndex on by one. The remaining count, completion and the
 * reported progress all follow from phraseIndex and the list's size. Both ways to the end, an
 * empty list and the last reading, go through Complete.
 */
#include "missions/modes/AbilityPhraseBattleMode.h"

#include <algorithm>

#include "framework/events/EventDefine.h"
#include "framework/events/EventMgr.h"
#include "missions/modes/BattleStaging.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "world/monster/Monster.h"
#include "world/vehicle/Vehicle.h"

namespace {

constexpr float kFinishDelay = 1.0f;

}  // namespace

AbilityPhraseBattleMode::AbilityPhraseBattleMode() : PhraseMonsterBattleMode({-4.0f, 180.0f, 0.0f}) {}

AbilityPhraseBattleMode::~AbilityPhraseBattleMode() = default;

void AbilityPhraseBattleMode::SetMonster(engine::SceneObject* object) {
  BindMonster(object);
  WakeMonster();
}

void AbilityPhraseBattleMode::SetMushroom(engine::SceneObject* object, glm::vec3 position, glm::vec3 eulerAngles) {
  mushroom = object;
  if (object) BattleStaging::PlaceProp(*object, position, eulerAngles);
}

void AbilityPhraseBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                                   glm::quat rotation) {
  vehicle = v;
  isLastGame = last;
  phraseIndex = 0;
  // A single-phrase item is played as a list of one; a null item or one of another type fails both
  // casts and leaves the list empty.
  if (auto* list = dynamic_cast<PhraseListGameItem*>(gameItem.get())) {
    phrases = list->datas;
  } else if (auto* one = dynamic_cast<PhraseGameItem*>(gameItem.get())) {
    phrases = {one->data};
  } else {
    phrases.clear();
  }
  if (phrases.empty()) core::Log::warning("[AbilityPhraseBattleMode] the game item carries no phrase");
  if (Monster* m = monster.get(); m && !phrases.empty()) m->SetData(phrases.front());
  PlaceMonster(position, rotation);
}

void AbilityPhraseBattleMode::StartGame(bool /*isAwakeGame*/) {
  BattleStaging::SetPropSound(mushroom.get(), true);
  core::WeakRef<AbilityPhraseBattleMode> self(this);
  // The weak reference and the stop check make a callback that comes after the mode is gone or
  // stopped do nothing.
  ConfrontMonster([self] {
    AbilityPhraseBattleMode* mode = self.get();
    if (!mode || mode->IsStopped()) return;
    if (mode->phrases.empty()) {   // nothing to read: the test of this game is over before it began
      mode->state = BattleState::Finishing;
      mode->Complete();
      return;
    }
    mode->AddGestureListener();
    mode->BeginTurn();
    mode->StartIdleTimer();
    mode->state = BattleState::Playing;
  });
}

void AbilityPhraseBattleMode::ReceiveScore(float value) {
  // A late score after the last reading would read past the list and report a second result.
  if (state == BattleState::Finishing || IsComplete()) return;
  BattleGameMode::ReceiveScore(value);
}

bool AbilityPhraseBattleMode::IsComplete() const { return GetRemainingCount() == 0; }

// The size is cast before the subtraction, since an unsigned difference would wrap instead of
// going below 0. An empty list gives 0, so it counts as complete from the start.
int AbilityPhraseBattleMode::GetRemainingCount() const {
  return std::max(0, static_cast<int>(phrases.size()) - phraseIndex);
}

void AbilityPhraseBattleMode::HitMonster(Monster& m) {
  m.GetHit();   // a test takes no hit points: the monster only flinches
}

void AbilityPhraseBattleMode::OnHeld(Monster& /*monster*/) { BattleStaging::SetPropSound(mushroom.get(), false); }

void AbilityPhraseBattleMode::OnLetGo() { BattleStaging::SetPropSound(mushroom.get(), true); }

void AbilityPhraseBattleMode::OnMonsterAttackEnd() {
  if (!monster.get()) return;
  PhraseMonsterBattleMode::OnMonsterAttackEnd();
  Own(BattleStaging::GrowProp(mushroom.get(), MushroomMaxScale));
}

void AbilityPhraseBattleMode::ReleaseStage() {
  BattleStaging::ResetProp(mushroom.get());
  mushroom = nullptr;
}

void AbilityPhraseBattleMode::NextTurn() {
  if (IsStopped() || isPaused || IsComplete()) return;
  // Advanced before the report, so progress counts phrases done: with four phrases the first turn
  // reports 0.25 and the last 1.0. The IsComplete check above also keeps an empty list from
  // dividing by zero.
  ++phraseIndex;
  if (onProgress) onProgress(static_cast<float>(phraseIndex) / static_cast<float>(phrases.size()));
  HidePopup();
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  PlayResultLine();
  if (complete) {
    Complete();
    return;
  }
  StartIdleTimer();
  // The index is in range because a finished list has already returned.
  if (Monster* m = monster.get()) m->SetData(phrases[static_cast<std::size_t>(phraseIndex)]);
  BeginTurn();
}

void AbilityPhraseBattleMode::Complete() {
  StopIdleTimer();
  // Taken first: the mission may drop this mode from within its report.
  auto report = onAbilityResult;
  // Queued ahead of the report, because no member may be touched once the report has run.
  After(kFinishDelay, [this] { FinishGame(); });
  if (report) report(GetGameType(), BattleStaging::PassShare(correctCount, failCount));
}

void AbilityPhraseBattleMode::PlayResultLine() { PlayPhraseResultLine(GoodWinLine); }

// The count includes the phrase about to be read: three phrases send 3, 2, 1, and 0 is not sent
// because a complete list gets no turn.
void AbilityPhraseBattleMode::BeginTurn() {
  RaiseTriggerGame();
  EventMgr::Instance().TriggerEvent(EventDefine::REFRESH_GAME_COUNT, {GetRemainingCount()});
}
