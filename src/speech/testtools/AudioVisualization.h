#pragma once
// AudioVisualization: a microphone level view for a test scene. It records
// the first microphone in a loop and each frame sets its object's height
// (the y scale) to ten times the loudest of the last 128 samples, while
// the object moves right at 5 units per second. Holding Escape asks the
// app to quit (Quit, which the scene's host sets).

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

class AudioVisualization : public engine::Component {
 public:
  static constexpr int SampleCount = 128;

  std::function<void()> Quit;            // what quitting the app means here; logged when unset
  float Level = 0;                       // the last frame's measured value

  /// The largest of the SampleCount samples that end at the write position; 0 while fewer are recorded.
  float GetMaxVolume() const;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  std::shared_ptr<engine::AudioClip> m_clip;
  std::string m_device;
};
