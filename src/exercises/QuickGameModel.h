#pragma once
// The quick game's model: every attempt the child made in the magic-card
// mode, word attempts and phrase attempts apart, and which replay page the
// HUD opens (NodeType). It lives for the whole run; the two lists persist
// across runs under the stored settings "Quick_Game_Word" and
// "Quick_Game_Phrase", each a JSON array of IseData objects (keys Result,
// Score, RefTxt, Url, SourceUrl in this order; an unset RefTxt or Url is
// null), oldest first.
//
// A list holds 30 attempts at most: once full, a new attempt is dropped
// and the stored list stays as it was. A stored value that is not a JSON
// array reads as an empty list (logged); an entry of the wrong shape is
// skipped (logged); a longer stored list keeps its first 30. Reading never
// throws: the store is the device's, and a damaged value must not keep the
// mode from opening.

#include <any>
#include <cstddef>
#include <string>
#include <vector>

#include "content/MapNodeType.h"
#include "framework/proxy/IModel.h"
#include "speech/IseData.h"

class QuickGameModel : public IModel {
 public:
  static constexpr std::size_t MaxCount = 30;   // attempts kept per list

  QuickGameModel();                             // both lists read from the store

  std::vector<IseData> iseWordDatas;            // stored word attempts, oldest first
  std::vector<IseData> isePhraseDatas;          // stored phrase attempts, oldest first
  MapNodeType NodeType = MapNodeType::Word;     // picks the replay page: Word or Phrase

  /// One word attempt: score cut toward zero (87.9 is 87, -1 stays); Url the clip's name when `recording`
  /// holds an engine audio clip (shared_ptr), else its non-empty text (std::string or const char*), else unset.
  /// Appended (dropped when the list is full), the group refreshed, the whole list written back.
  void AddIseWordData(bool result, float score, std::string text, const std::any& recording, std::string source);
  /// The same for a phrase attempt, under "Quick_Game_Phrase".
  void AddIsePhraseData(bool result, float score, std::string text, const std::any& recording, std::string source);

  /// The attempts stored under `key`; empty when absent or unreadable (see above).
  static std::vector<IseData> ReadStored(const std::string& key);

 private:
  static void Add(std::vector<IseData>& list, const char* key, bool result, float score, std::string text,
                  const std::any& recording, std::string source);
};
