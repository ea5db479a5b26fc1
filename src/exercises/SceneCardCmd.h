#pragma once
// The scene card's command: how the course map and the courseware card
// mission reach the scene card window, whether or not it is open. One
// instance (inst) for the run.
//
// SetEnLevelVoCmd changes the model and refreshes the group (an open window
// shows the titles in the next frame, a closed one when it opens). The text
// box operations go to the view of the open window and do nothing while it
// is closed: the mission shows a lesson's text only while its card plays.

#include <string>

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "exercises/SceneCardProxy.h"

class SceneCardCmd : public SceneCardProxy {
 public:
  SceneCardCmd() : SceneCardProxy(false) {}
  static SceneCardCmd& inst();   // made on first use, reset with the statics

  void SetEnLevelVoCmd(ContentRef<MapNode> cardVo, ContentRef<CoursewareData> coursewareVo);   // the card; refresh
  /// The text box at (x, y) of the window with `content` in font size `size`, fitted to the text.
  void StartUpdateTextBounds(const std::string& content, int size, float x, float y);
  void StopUpdateTextBounds();   // the text box hidden
  void execute() { refresh(); }  // redraw request
};
