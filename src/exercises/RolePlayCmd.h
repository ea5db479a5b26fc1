#pragma once
// The role-play card's command, as the course map starts a role-play or
// challenge card: the card and its courseware.
// A stand-in until the exercise is built: it records each call in `calls`
// (the card by its index, the record by its English text, "none" when absent).

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "framework/module/StandInCalls.h"

class RolePlayCmd {
 public:
  static RolePlayCmd& inst();   // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> card, ContentRef<CoursewareData> courseware);   // the card and its courseware

  StandInCalls calls{"RolePlayCmd"};
};
