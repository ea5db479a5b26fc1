#pragma once
// Video behaviours: a video file on a screen (32) and a full-screen video
// (34) over the shared VideoBehavior base. Their rules come with the media
// family; the timeline's volume rule needs only to recognise them.

#include "courseware/CoursewareBehavior.h"

class VideoBehavior : public CoursewareBehavior, public IPausableBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;
};

class PlayVideoFileBehavior : public VideoBehavior {
 public:
  using VideoBehavior::VideoBehavior;
  int GetBehaviorType() const override { return 32; }
};

class FullScreenVideoBehavior : public VideoBehavior, public IMultiElementBehavior {
 public:
  using VideoBehavior::VideoBehavior;
  int GetBehaviorType() const override { return 34; }
};
