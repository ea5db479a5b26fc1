#pragma once
// MissionTable: which card mission a card of each kind of the course map
// plays. A row holds the builder of one MapNodeType; an empty row is a kind
// that plays no mission (a quiz, the turntable, the store). The rows are
// filled once at start-up by RegisterMissions, each card kind adding its
// own builder; tests put a row of their own in place with a ScopedRow.
// The table is run state: it empties when the engine shuts down.
//
// A builder reads the card's content and the game lists it needs and makes
// the mission, not yet loaded; it returns none (and logs why) when the
// card's content does not fit its kind.

#include <cstdint>
#include <functional>
#include <memory>

#include "content/ContentRef.h"
#include "content/GameProfile.h"
#include "content/MapNode.h"
#include "content/MapNodeType.h"

class CardMission;

using MissionBuilder =
    std::function<std::shared_ptr<CardMission>(const ContentRef<MapNode>& card, const GameProfile& profile)>;

class MissionTable {
 public:
  /// Fills the rows of every card kind that has a mission; called where the game's scenes are registered.
  static void RegisterMissions();
  static MissionBuilder Get(MapNodeType type);                     // empty: the kind plays no mission
  static void Set(MapNodeType type, MissionBuilder builder);       // an empty builder clears the row
  /// The row's mission for `card` (not yet loaded); none for a kind without one or content that does not fit.
  static std::shared_ptr<CardMission> Build(MapNodeType type, const ContentRef<MapNode>& card,
                                            const GameProfile& profile);

  /// A row replaced for as long as the object lives; the row's earlier builder comes back with its end
  /// (unless the engine shut down meanwhile, which emptied the table).
  class ScopedRow {
   public:
    ScopedRow(MapNodeType type, MissionBuilder builder);
    ~ScopedRow();
    ScopedRow(const ScopedRow&) = delete;
    ScopedRow& operator=(const ScopedRow&) = delete;

   private:
    MapNodeType m_type;
    MissionBuilder m_before;
    std::uint64_t m_run = 0;   // the table's run the row was set in
  };
};
