#pragma once
// The scene card's model: the map card being played (its index, type and
// difficulty end the card) and its courseware (the titles come from it).
// It lives for the whole run; content records are kept by ContentRef, so
// the card of a replaced map reads as absent.

#include "content/ContentRef.h"
#include "content/CoursewareData.h"
#include "content/MapNode.h"
#include "framework/proxy/IModel.h"

class SceneCardModel : public IModel {
 public:
  ContentRef<CoursewareData> CurrentCourse;   // the card's courseware: its English and Chinese titles
  ContentRef<MapNode> CurrentCard;            // the map card being played
};
