#pragma once
// KnowledgeLibrary: the course content in use. The grade list is read once
// from the built-in resource "GradeProfile"; the course map is that of one
// grade at a time, loaded from its package "map104001/map{grade}.ab". The
// map's cards keep their addresses while it is loaded, so a mission can
// name a card by the very WordData or PhraseData object it was given.
//
// The map is held in shared ownership; what outlives a screen (HUD models,
// missions) keeps its cards and records by ContentRef, which empties once
// another map replaces this one (or the statics are reset), instead of a
// pointer that would dangle.

#include <functional>
#include <memory>
#include <vector>

#include "content/ContentRef.h"
#include "content/GradeProfile.h"
#include "content/MapProfile.h"
#include "content/PhraseData.h"
#include "content/WordData.h"

class KnowledgeLibrary {
 public:
  /// The grade list (empty when the resource cannot be read; that is logged).
  static GradeProfile& gradeData();
  /// The loaded map's cards in map order; empty when no map is loaded.
  static std::vector<MapNode*> MapNodeArr();
  /// The loaded map, or none.
  static const MapProfile* MapData() { return mapData.get(); }

  /// Loads the map of `grade` unless it is the one loaded; callback(true) once it is there (at once when it
  /// already was), callback(false) when it cannot be loaded; the loaded map stays then.
  static void InitCard(int grade, std::function<void(bool)> callback);

  /// The unlocked word cards of the word's unit, in map order; empty when the word is no word card of the map.
  static std::vector<WordData*> GetReviewWords(const WordData& word);
  /// The same for phrase cards.
  static std::vector<PhraseData*> GetReviewPhrases(const PhraseData& phrase);

  /// The loaded map by reference; absent before the first map and once another replaces it.
  static ContentRef<const MapProfile> MapRef() { return mapData; }
  /// `node` by reference while it is a card of the loaded map; absent for any other node.
  static ContentRef<MapNode> CardRef(const MapNode& node);
  /// A word of a loaded card (a word card's, or one of a translation or ability card's lists) by reference; absent
  /// for a word that is no map's, such as a copy.
  static ContentRef<WordData> WordRef(const WordData& word);
  /// The same for phrases.
  static ContentRef<PhraseData> PhraseRef(const PhraseData& phrase);

 private:
  static void RegisterReset();

  static inline std::unique_ptr<GradeProfile> _gradeData;
  static inline std::shared_ptr<MapProfile> mapData;
  static inline bool s_resetRegistered = false;
};
