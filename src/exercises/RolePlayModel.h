#pragma once
// The role-play card's model: the map card being played (a role-play or a
// challenge card), its courseware, and the roles of the role list. It
// lives for the whole run, so the roles outlive the window; content
// records are kept by ContentRef, so the card of a replaced map reads as
// absent.

#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "framework/proxy/IModel.h"
#include "platform/core/Object.h"
#include "platform/engine/SceneObject.h"

class RolePlayModel : public IModel {
 public:
  ContentRef<CoursewareData> CurrentCourse;   // the card's courseware: its titles
  ContentRef<MapNode> CurrentCard;            // the map card being played
  std::vector<core::WeakRef<engine::SceneObject>> Targets;   // one scene object per role; kept, read by nothing
  std::vector<std::string> Heads;             // one picture name per role
  int SelectRole = 0;                         // the role the child plays now (an index into Heads)
};
