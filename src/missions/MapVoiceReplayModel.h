#pragma once
// The replay map's model: the grade's cards in map order (the same nodes
// the course map shows, rebuilt by the replay map view), the child's
// progress records of the grade as last received, and the position of the
// card last opened here, kept per grade in the settings so that the map
// opens on it again.

#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/proxy/IModel.h"
#include "server/api/catalogue/GetCourseProgressRequest.h"

class MapVoiceReplayModel : public IModel {
 public:
  std::vector<ContentRef<MapNode>> Cards;              // map order; a card's index is its position + 1
  std::vector<Vesk::API::CourseProgressVo> courseProgressVos;   // the grade's progress records

  /// The list position of the card last opened here, under the grade id + "_last_select_card_index"; 0 by default.
  int LastCardIndex() const;
  void LastCardIndex(int value);
  int CardScore(int index) const;                      // total_star of the record of card `index`; 0 without one
};
