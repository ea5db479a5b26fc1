#pragma once
// The course map of one grade: its cards in map order, its backgrounds and
// the unit borders. The cards are kept in a deque, which never moves an
// element that is already in it when cards are added at the ends or the
// profile itself is moved, so pointers to cards stay valid while the map
// is loaded. nodes is read and written by ContentRecordJson.

#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "content/MapNode.h"
#include "framework/utils/JsonField.h"

struct MapProfile {
  int id = 0;                             // grade code
  std::deque<MapNode> nodes;              // the cards, in map order
  std::vector<std::string> backgrounds;   // background picture names, left to right
  std::vector<int> unitOffsets;           // x of each border between units: n units, n - 1 entries
  int width = 0;                          // whole width in map design units

  static auto jsonFields() {
    return std::tuple{JsonField{"id", &MapProfile::id}, JsonField{"backgrounds", &MapProfile::backgrounds},
                      JsonField{"unitOffsets", &MapProfile::unitOffsets}, JsonField{"width", &MapProfile::width}};
  }
};
