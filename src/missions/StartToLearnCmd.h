#pragma once
// The unit list's command: the card score from the progress records, the
// lock test of the next row and the progress reload of the open list. One
// instance (inst) for the run.

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "missions/StartToLearnProxy.h"

class StartToLearnCmd : public StartToLearnProxy {
 public:
  StartToLearnCmd() : StartToLearnProxy(false) {}
  static StartToLearnCmd& inst();                      // made on first use, reset with the statics

  int GetCardScore(int index);                         // total_star of the record of card `index`; 0 without one
  bool IsNextCourseLock(ContentRef<MapNode> card);     // the row after the card has no progress record
  void UpdateCourseData();                             // the open list reloads the progress
  void execute() { refresh(); }                        // redraw request
};
