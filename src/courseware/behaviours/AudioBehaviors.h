#pragma once
// Audio behaviours: the dialogue line (11) and the volume envelope (12)
// over the shared AudioBehavior base. Their rules come with the audio
// family; the timeline's volume rule needs only to tell them apart.

#include "courseware/CoursewareBehavior.h"

class AudioBehavior : public CoursewareBehavior {
 public:
  using CoursewareBehavior::CoursewareBehavior;
};

class DialogueLineBehavior : public AudioBehavior, public IPausableBehavior, public IMultiElementBehavior {
 public:
  using AudioBehavior::AudioBehavior;
  int GetBehaviorType() const override { return 11; }
};

class VolumeEnvelopeBehavior : public AudioBehavior, public IPausableBehavior {
 public:
  using AudioBehavior::AudioBehavior;
  int GetBehaviorType() const override { return 12; }
};
