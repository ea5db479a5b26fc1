#pragma once
// Sound out and the microphone in, on SDL's audio devices: a mixer sums
// every enabled engine::AudioSource's voices on the device's thread from a
// snapshot the main thread takes each frame, and the default capture
// device feeds engine::Microphone. GAME_MIC_WAV, when set, wins over the
// capture device. A device that does not open is one log line and silence.

#include <memory>

namespace engine {
class Engine;
}

namespace audio {

class SoundSystem {
 public:
  /// Opens the devices for `engine` (which must outlive the result); never nullptr.
  static std::unique_ptr<SoundSystem> open(engine::Engine& engine);
  ~SoundSystem();                                      // closes the devices, gives the microphone back
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  bool hasOutput() const;                              // the output device opened and plays the sources
  bool hasCapture() const;                             // the capture device feeds the default microphone

 private:
  SoundSystem() = default;
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace audio
