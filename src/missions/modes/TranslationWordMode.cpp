/*
 * Feeds a list of words into the shared card battle. wordIndex runs through the list once: Init
 * sends out the first words, then a turn adds at most one more, while copies of a monster leave
 * the index alone. The battle is complete when the index has reached the end and no monster is
 * listed.
 */
#include "missions/modes/TranslationWordMode.h"

#include <algorithm>

#include "exercises/magiccard/CardMoveMonoBase.h"
#include "platform/core/Log.h"

void TranslationWordMode::Init(Vehicle* v, std::shared_ptr<GameItem> gameItem, bool last, glm::vec3 position,
                               glm::quat rotation) {
  Prepare(v, last, position, rotation);
  if (auto* list = dynamic_cast<WordListGameItem*>(gameItem.get())) words = list->datas;
  if (words.empty()) core::Log::warning("[TranslationWordMode] no words: no monster to send out");
  for (int i = 0; i < GetMonsterCount() && wordIndex < static_cast<int>(words.size()); ++i)
    SpawnMonster(words[static_cast<std::size_t>(wordIndex++)]);
}

bool TranslationWordMode::IsComplete() const {
  return monsters.empty() && wordIndex >= static_cast<int>(words.size());
}

int TranslationWordMode::GetMonsterCount() const { return std::min(3, static_cast<int>(words.size())); }

bool TranslationWordMode::CanAddMonster() const {
  // Without a current monster the empty reference matches no word, so only the base's limit
  // counts.
  CardMoveMonoBase* m = currentMonster.get();
  return WordCardBattleMode::CanAddMonster() && CountLiving(m ? m->data : ContentRef<WordData>{}) < maxCopiesPerWord;
}

void TranslationWordMode::NextTurn() {
  // After EndGame the pool, the vehicle and the monsters are gone: a late turn must not send anything out.
  if (IsStopped()) return;
  if (CardMoveMonoBase* m = currentMonster.get()) m->HideHeadIcon();
  // With five words the limit is three, so a fourth joins once two or fewer monsters are listed.
  if (!IsComplete() && static_cast<int>(monsters.size()) < GetMonsterCount() &&
      wordIndex < static_cast<int>(words.size()))
    SpawnMonster(words[static_cast<std::size_t>(wordIndex++)]);
  WordCardBattleMode::NextTurn();
}
