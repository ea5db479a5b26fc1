#pragma once
// The sentence warm-up's command: how the course map and the unit list give
// the warm-up its card and sentence, whether or not its window is open. One
// instance (inst) for the run. SetEnLevelVoCmd changes the model and
// refreshes the group (an open window redraws its card in the next frame,
// a closed one when it opens).

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/PhraseData.h"
#include "exercises/SentenceFollowReadProxy.h"

class SentenceFollowReadCmd : public SentenceFollowReadProxy {
 public:
  SentenceFollowReadCmd() : SentenceFollowReadProxy(false) {}
  static SentenceFollowReadCmd& inst();   // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<PhraseData> vo);   // the card and its sentence; refresh
  void execute() { refresh(); }       // redraw request
};
