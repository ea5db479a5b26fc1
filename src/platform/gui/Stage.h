#pragma once
// The scene side of the UI toolkit: the camera that draws the UI and the
// audio source on which the UI's own sounds (button clicks) play. Both sit
// on scene objects made on first use. The stage's sound object survives
// scene loads; the camera's object is an ordinary one, which a scene load
// takes away unless the app keeps it (the next call then makes a new one,
// with the default depth).

#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"

namespace gui {

class StageCamera {
 public:
  static constexpr const char* ObjectName = "Stage Camera";
  static engine::Camera& main();                 // the UI's camera, made on first use
  static engine::Camera* existing();             // the camera if there is one now
};

class Stage {
 public:
  static constexpr const char* ObjectName = "Stage";
  /// Plays `clip` once at volumeScale on the stage's audio source; nothing without a clip.
  static void playOneShotSound(std::shared_ptr<engine::AudioClip> clip, float volumeScale = 1);
  static engine::AudioSource* audioSource();     // null until something has played
};

}  // namespace gui
