/*
 * Runs the battle's turns on top of the stage, press and pool of the base class. A reading ends in
 * NextTurn, which settles the current monster, reports progress and then either finishes the game
 * or opens the next turn. Failed readings can enlarge the field through OnStruckBack, limited by
 * the virtual CanAddMonster. The automatic play presses and releases through the same
 * SelectMonster and ReleaseMonster calls.
 */
#include "missions/modes/WordCardBattleMode.h"

#include <optional>

#include "exercises/magiccard/CardMoveMonoBase.h"
#include "framework/utils/ListExtension.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace {

constexpr float kFinishDelay = 1.0f;

}  // namespace

WordCardBattleMode::WordCardBattleMode() = default;

// The automatic play's loop is not owned by After (it repeats), so it is cancelled here as well as in
// EndGame.
WordCardBattleMode::~WordCardBattleMode() { Timer::Cancel(autoPlayTimer); }

void WordCardBattleMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                              glm::quat rotation) {
  Prepare(v, last, position, rotation);
  auto* item = dynamic_cast<WordGameItem*>(gameItem.get());
  if (!item) {
    core::Log::warning("[WordCardBattleMode] the game item carries no word");
    return;
  }
  for (int i = 0; i < GetMonsterCount(); ++i) SpawnMonster(item->data);
}

void WordCardBattleMode::EndGame() {
  StopAutoPlay();
  CardMonsterBattleMode::EndGame();
}

bool WordCardBattleMode::IsComplete() const { return monsters.empty(); }

// With three monsters at the start, failed readings can fill the field up to six.
int WordCardBattleMode::GetMaxMonsterCount() const { return 2 * GetMonsterCount(); }

bool WordCardBattleMode::CanAddMonster() const { return static_cast<int>(monsters.size()) < GetMaxMonsterCount(); }

bool WordCardBattleMode::ShowsHint() const { return true; }

void WordCardBattleMode::AutoPress() {
  if (state != BattleState::Playing) return;
  std::optional<core::WeakRef<CardMoveMonoBase>> pick = ListExtension::Random(monsters);
  CardMoveMonoBase* m = pick ? pick->get() : nullptr;
  if (!m) return;
  SelectMonster(&m->sceneObject());
  // The release delay is shorter than the press interval, so a press is let go before the loop's
  // next one.
  After(AutoReleaseDelay, [this] { ReleaseMonster(); });
}

void WordCardBattleMode::StartAutoPlay() {
  // Ends a loop that already runs; otherwise its handle would be overwritten and two loops would
  // press.
  StopAutoPlay();
  if (HasEnded()) return;
  core::WeakRef<WordCardBattleMode> self(this);
  autoPlayTimer = Timer::Register(
      AutoPressInterval,
      [self] {
        // The loop holds a weak handle, so a tick that comes after the mode is gone does nothing.
        if (WordCardBattleMode* mode = self.get(); mode && !mode->HasEnded()) mode->AutoPress();
      },
      true);
}

void WordCardBattleMode::StopAutoPlay() {
  Timer::Cancel(autoPlayTimer);
  autoPlayTimer = nullptr;
}

void WordCardBattleMode::OnStruckBack(CardMoveMonoBase& monster) {
  if (CanAddMonster()) SpawnCopy(monster);
}

void WordCardBattleMode::NextTurn() {
  if (IsStopped() || isPaused) return;
  const bool complete = IsComplete();
  state = complete ? BattleState::Finishing : BattleState::Playing;
  if (IsPassed()) {
    RetireMonster();
    // Closes an equal share of the remaining gap. From 0 with two monsters left it becomes 1/3,
    // with one left 2/3, with none 1. Added monsters make the steps smaller but never move
    // progress back.
    progress += (1.0f - progress) / static_cast<float>(monsters.size() + 1);
    // Maps progress to the range 0.3 to 1, so 1/3 is reported as about 0.53.
    if (onProgress) onProgress(progress * 0.7f + 0.3f);
  } else if (CardMoveMonoBase* m = currentMonster.get()) {
    if (ShowsHint()) {
      // A word that no longer resolves gives no hint, but the monster is still unlocked below.
      if (std::shared_ptr<WordData> word = m->data.lock()) ShowHint(word->en, word->audio, nullptr);
    }
    m->Unlock();
  }
  PlayResultLine();
  if (complete) {
    StopIdleTimer();
    After(kFinishDelay, [this] { FinishGame(); });
    return;
  }
  StartIdleTimer();
  RaiseTriggerGame();
}

void WordCardBattleMode::SpawnCopy(CardMoveMonoBase& source) {
  const glm::vec3 from = source.sceneObject().transform().position();
  CardMoveMonoBase* copy = TakeFromPool(source.data);
  if (!copy) return;
  copy->Spawn(PickArea(), spawnRotation, from, copyDashTime);
}

int WordCardBattleMode::CountLiving(const ContentRef<WordData>& word) const {
  int n = 0;
  // Handles whose monster is gone are skipped, so the count can be lower than the list's size
  // suggests.
  for (const core::WeakRef<CardMoveMonoBase>& ref : monsters)
    if (CardMoveMonoBase* m = ref.get(); m && IsSameWord(m->data, word)) ++n;
  return n;
}

bool WordCardBattleMode::IsSameWord(const ContentRef<WordData>& a, const ContentRef<WordData>& b) {
  // Compares record identity, and an empty reference equals nothing, not even another empty one.
  const std::shared_ptr<WordData> left = a.lock();
  return left && left == b.lock();
}
