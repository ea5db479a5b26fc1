/*
 * Connects an engine to the sound devices: opening registers a frame service that submits a fresh
 * voice snapshot at the end of each frame, then installs the capture device as the default
 * microphone. Either device may fail on its own, leaving a log line. The output pointer and the
 * capture flag record what succeeded, and the destructor undoes just that.
 */
#include "platform/audio/SoundSystem.h"

#include <cstdlib>
#include <string>

#include "platform/audio/DeviceCapture.h"
#include "platform/audio/OutputDevice.h"
#include "platform/audio/VoiceSnapshot.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameService.h"
#include "platform/engine/Microphone.h"

namespace audio {

struct SoundSystem::State : engine::FrameService {
  explicit State(engine::Engine& e) : engine(e) {}

  // After the scene's deferred destruction, so a source destroyed this frame is already silent.
  void endOfFrame() override { output->submit(takeSnapshot(engine)); }

  engine::Engine& engine;
  std::unique_ptr<OutputDevice> output;
  bool capture = false;   // the capture device is the default microphone
};

std::unique_ptr<SoundSystem> SoundSystem::open(engine::Engine& engine) {
  auto system = std::unique_ptr<SoundSystem>(new SoundSystem());
  system->m_state = std::make_unique<State>(engine);
  State& state = *system->m_state;

  std::string error;
  state.output = OutputDevice::open(error);
  // Registered only with an open output, because endOfFrame() uses the pointer unchecked.
  if (state.output) engine.addFrameService(state);
  else core::Log::warning("[Sound] no sound device: " + error);

  // The developer's recording wins over the machine's microphone: scripted runs rely on it.
  const char* file = std::getenv("GAME_MIC_WAV");
  // An empty variable counts as unset. Returning here leaves `capture` false, so the destructor
  // does not touch the microphone devices.
  if (file && *file) return system;
  error.clear();
  if (auto capture = DeviceCapture::open(error)) {
    engine::Microphone::addDevice(engine::Microphone::kDefaultDevice, std::move(capture));
    state.capture = true;
  } else {
    core::Log::warning("[Sound] no microphone: " + error);
  }
  return system;
}

SoundSystem::~SoundSystem() {
  State& state = *m_state;
  if (state.output) {
    // The stored reference is used only while that same engine is current. The service is removed
    // before the output it submits to is destroyed.
    if (engine::Engine::exists() && &engine::Engine::current() == &state.engine) state.engine.removeFrameService(state);
    state.output.reset();
  }
  if (state.capture) engine::Microphone::useDefaultDevices();
}

bool SoundSystem::hasOutput() const { return m_state->output != nullptr; }

bool SoundSystem::hasCapture() const { return m_state->capture; }

}  // namespace audio
