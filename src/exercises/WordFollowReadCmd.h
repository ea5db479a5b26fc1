#pragma once
// The word warm-up's command: how the course map and the unit list give
// the warm-up its card and word, whether or not its window is open. One
// instance (inst) for the run. SetEnLevelVoCmd changes the model and
// refreshes the group (an open window redraws its card in the next frame,
// a closed one when it opens).

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/WordData.h"
#include "exercises/WordFollowReadProxy.h"

class WordFollowReadCmd : public WordFollowReadProxy {
 public:
  WordFollowReadCmd() : WordFollowReadProxy(false) {}
  static WordFollowReadCmd& inst();   // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<WordData> vo);   // the card and its word; refresh
  void execute() { refresh(); }       // redraw request
};
