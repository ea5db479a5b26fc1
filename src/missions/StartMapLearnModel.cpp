#include "missions/StartMapLearnModel.h"

#include <string>

#include "platform/engine/Settings.h"
#include "world/map/MapCmd.h"

namespace {

// One value per grade, so that switching grades keeps each grade's place on its map.
std::string lastCardKey() { return std::to_string(MapCmd::inst().GetGradeID()) + "_last_card_index"; }

}  // namespace

int StartMapLearnModel::LastCardIndex() const {
  return static_cast<int>(engine::Settings::getInt(lastCardKey(), 0));
}

void StartMapLearnModel::LastCardIndex(int value) { engine::Settings::setInt(lastCardKey(), value); }
