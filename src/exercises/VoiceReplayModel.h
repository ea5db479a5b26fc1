#pragma once
// The voice replay's model: the course-map card being replayed and what the
// child said on it the last time it was played. The HUD stores those
// utterances when the card ends, under "<grade id>_<card id>" of the map in
// use, as a JSON array of IseData objects (see TopModel); this model only
// reads them back.
//
// Reading never throws: the store is the device's and may hold anything. A
// value that is not a JSON array reads as an empty list (logged); an entry
// of the wrong shape is skipped (logged); an unset RefTxt or Url (null)
// reads as "".

#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/proxy/IModel.h"
#include "speech/IseData.h"

class VoiceReplayModel : public IModel {
 public:
  ContentRef<MapNode> CurMapNodeVo;     // the card being replayed; absent until SetData
  std::vector<IseData> iseDatas;        // the card's stored utterances, in stored order

  /// The store key of a card's utterances on the map in use: "31_7" for card 7 of grade 31.
  static std::string StoredKey(const MapNode& card);
  /// The utterances stored under `key`; empty when absent, empty or unreadable (see above).
  static std::vector<IseData> ReadStored(const std::string& key);
};
