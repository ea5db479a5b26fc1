#include "exercises/VoiceReplayModel.h"

#include <utility>

#include "hud/top/TopModel.h"
#include "platform/engine/Settings.h"
#include "speech/IseDataList.h"
#include "world/map/MapCmd.h"

std::string VoiceReplayModel::StoredKey(const MapNode& card) {
  // The HUD's own key, so the two can never drift apart.
  return TopModel::StoredKey(MapCmd::inst().GetGradeID(), card.id);
}

std::vector<IseData> VoiceReplayModel::ReadStored(const std::string& key) {
  return ParseIseDataList(engine::Settings::getString(key), "VoiceReplay", key);
}
