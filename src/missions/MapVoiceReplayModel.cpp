#include "missions/MapVoiceReplayModel.h"

#include <string>

#include "platform/engine/Settings.h"
#include "world/map/MapCmd.h"

namespace {

// One value per grade: each grade's replay map opens where the child left it.
std::string lastSelectKey() { return std::to_string(MapCmd::inst().GetGradeID()) + "_last_select_card_index"; }

}  // namespace

int MapVoiceReplayModel::LastCardIndex() const {
  return static_cast<int>(engine::Settings::getInt(lastSelectKey(), 0));
}

void MapVoiceReplayModel::LastCardIndex(int value) { engine::Settings::setInt(lastSelectKey(), value); }

int MapVoiceReplayModel::CardScore(int index) const {
  for (const Vesk::API::CourseProgressVo& record : courseProgressVos)
    if (record.card == index) return record.total_star;
  return 0;
}
