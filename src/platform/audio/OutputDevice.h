#pragma once
// The default sound output through SDL: float samples, stereo at 48 kHz or
// what the device gives. The main thread hands it a snapshot of the voices
// each frame; SDL's audio thread mixes from the latest one. Clips reach
// that thread only inside snapshots, and snapshots are freed on the main
// thread, so the device's thread neither touches engine objects nor frees
// sound.

#include <memory>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/VoiceSnapshot.h"

namespace audio {

class OutputDevice {
 public:
  /// Opens and starts the default output device; nullptr and `error` set when none opens.
  static std::unique_ptr<OutputDevice> open(std::string& error);
  ~OutputDevice();                                   // stops SDL's audio thread, then closes the device
  OutputDevice(const OutputDevice&) = delete;
  OutputDevice& operator=(const OutputDevice&) = delete;

  const MixFormat& format() const;                   // what the device plays
  void submit(VoiceSnapshot snapshot);               // main thread: mixed from the device's next buffer on

 private:
  struct Shared;
  OutputDevice() = default;
  static void fill(void* shared, unsigned char* stream, int length);   // SDL's audio callback
  std::unique_ptr<Shared> m_shared;
  unsigned m_device = 0;
};

}  // namespace audio
