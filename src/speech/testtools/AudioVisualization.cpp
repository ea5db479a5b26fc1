/*
 * Shows the microphone's level as an object's height. onStart opens the device and the clip that
 * GetMaxVolume reads; without a microphone the clip stays null, the level is 0 and the object
 * still moves.
 */
#include "speech/testtools/AudioVisualization.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Microphone.h"
#include "platform/engine/Transform.h"

void AudioVisualization::onStart() {
  const auto devices = engine::Microphone::devices();
  if (devices.empty()) {
    core::Log::error("[AudioVisualization] no microphone");
    return;
  }
  m_device = devices.front();
  m_clip = engine::Microphone::start(m_device, true, 999, 44100);
}

float AudioVisualization::GetMaxVolume() const {
  if (!m_clip) return 0;
  // At write position 1000 the window covers samples 872 to 999; at position 100 the offset is -28
  // and the level 0.
  const int offset = engine::Microphone::getPosition(m_device) - SampleCount;
  if (offset < 0) return 0;
  std::vector<float> samples(SampleCount);
  if (!m_clip->getData(samples, offset)) return 0;
  return *std::max_element(samples.begin(), samples.end());
}

void AudioVisualization::onUpdate() {
  float value = GetMaxVolume();
  if (engine::Input::current().getKey(engine::Key::Escape)) {
    if (Quit)
      Quit();
    else
      core::Log::info("[AudioVisualization] quit asked for");
  }
  const float dt = static_cast<float>(engine().clock().deltaTime);
  engine::Transform& t = transform();
  glm::vec3 position = t.localPosition();
  position.x += 5 * dt;
  t.setLocalPosition(position);
  // Above 0.9 the frame time counts as well: 0.95 at a dt of 0.02 becomes 0.095, a height of 0.95.
  if (value > 0.9f) value = value * 5 * dt;
  Level = value;
  glm::vec3 scale = t.localScale();
  scale.y = 10 * value;
  t.setLocalScale(scale);
}
