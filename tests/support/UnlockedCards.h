#pragma once
// Cards of the loaded course map marked Unlocked for as long as the object
// lives, as the course map marks the cards a child has reached (only the
// map's views set states at run time). Review games draw from the unlocked
// cards of a card's unit; this puts a unit in that state without the map.
// Each card's earlier state comes back at the end, unless another map has
// replaced the one marked meanwhile.

#include <memory>
#include <utility>
#include <vector>

#include "content/ContentRef.h"
#include "content/KnowledgeLibrary.h"
#include "content/MapNode.h"

class UnlockedCards {
 public:
  /// Every card of unit `unit` of the loaded map (none without a map).
  explicit UnlockedCards(int unit) {
    for (MapNode* node : KnowledgeLibrary::MapNodeArr())
      if (node->unit == unit) unlock(*node);
  }
  /// Every card of `card`'s unit; `card` must be one of the loaded map's.
  explicit UnlockedCards(const MapNode& card) : UnlockedCards(card.unit) {}
  /// Only the given cards of the loaded map.
  explicit UnlockedCards(const std::vector<MapNode*>& cards) {
    for (MapNode* node : cards)
      if (node) unlock(*node);
  }
  ~UnlockedCards() {
    for (auto& [ref, state] : m_before)
      if (std::shared_ptr<MapNode> node = ref.lock()) node->state = state;
  }
  UnlockedCards(const UnlockedCards&) = delete;
  UnlockedCards& operator=(const UnlockedCards&) = delete;

  std::size_t count() const { return m_before.size(); }   // cards marked

 private:
  void unlock(MapNode& node) {
    m_before.emplace_back(KnowledgeLibrary::CardRef(node), node.state);
    node.state = MapNodeState::Unlocked;
  }

  std::vector<std::pair<ContentRef<MapNode>, MapNodeState>> m_before;
};
