#pragma once
// The role-play card's command: how the course map (and whoever one day
// chooses roles) reaches the role-play window, whether or not it is open.
// One instance (inst) for the run.
//
// SetEnLevelVoCmd changes the model and refreshes the group (an open window
// shows the titles in the next frame, a closed one when it opens).
// RefreshHead and SetTarget fill the role list and choose the role played;
// nothing in the game calls them yet, so the list stays empty and the round
// banner hidden. Both act on the open window's view; while the window is
// closed they only change the model.

#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "exercises/RolePlayProxy.h"

class RolePlayCmd : public RolePlayProxy {
 public:
  RolePlayCmd() : RolePlayProxy(false) {}
  static RolePlayCmd& inst();   // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> cardVo, ContentRef<CoursewareData> coursewareVo);   // the card; refresh
  /// The roles: their pictures and scene objects; the view's per-role scores start over, one row per head.
  void RefreshHead(std::vector<std::string> Heads, std::vector<core::WeakRef<engine::SceneObject>> Targets);
  void SetTarget(int index);    // the role played: the round banner, then refresh
  void execute() { refresh(); } // redraw request
};
