#include "missions/modes/PhraseReviewReadMode.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "world/monster/Monster.h"

void PhraseReviewReadMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                                glm::quat rotation) {
  PhraseBattleMode::Init(v, gameItem, last, position, rotation);
  if (auto* list = dynamic_cast<PhraseListGameItem*>(gameItem.get())) phrases = list->datas;
  if (phrases.empty()) {
    core::Log::warning("[PhraseReviewReadMode] no review phrases");
    return;
  }
  if (Monster* m = monsterComponent()) m->SetData(phrases[static_cast<std::size_t>(GetPhraseIndex())]);
}

int PhraseReviewReadMode::GetRemainingCount() const {
  Monster* m = monsterComponent();
  if (!m) return 0;
  // Single precision on purpose: 1 - 9 x 0.08 in floats leaves 0.28 that asks for 4, as the hit points fall.
  const int count = static_cast<int>(std::ceil(m->hp / hitDamage));
  if (count > 0) return count;
  // A monster with no hit points left at the start still asks for one pass.
  return correctCount == 0 ? 1 : 0;
}

int PhraseReviewReadMode::GetPhraseIndex() const {
  if (phrases.empty()) return 0;
  return correctCount % static_cast<int>(phrases.size());
}

void PhraseReviewReadMode::BeginTurn() {
  if (Monster* m = monsterComponent(); m && !phrases.empty())
    m->SetData(phrases[static_cast<std::size_t>(GetPhraseIndex())]);
  PhraseBattleMode::BeginTurn();
}
