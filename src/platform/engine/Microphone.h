#pragma once
// The microphones of the machine and their recordings. A recording writes
// mono samples into an AudioClip (named "Microphone") as unscaled time
// passes: after t seconds, t x frequency samples (whole) have been
// captured. The write position is the next sample to be written; a looping
// recording wraps to the start and overwrites, one that does not loop stops
// when the clip is full (isRecording() false, the position stays at the
// clip's length until end()). Callers read the last samples from the clip,
// up to getPosition(). The clip is brought up to date at the end of every
// frame and whenever the position or the recording state is asked for.
//
// Devices: unless the app or a test sets its own, there is one device,
// kDefaultDevice, fed by the sound file named by the environment variable
// GAME_MIC_WAV (read at first use; silence when unset, and silence with a
// warning when it cannot be read). A device name "" means the first device.
// The device list and every recording are dropped with the other statics.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/CaptureSource.h"

namespace engine {

class Microphone {
 public:
  static constexpr const char* kDefaultDevice = "Default Microphone";
  static constexpr int kMaxLengthSec = 3600;

  static std::vector<std::string> devices();                // names, in order
  /// Starts recording on `device` into a new clip of lengthSec x frequency
  /// samples; a recording already running there is ended first. nullptr
  /// (and an error line) for an unknown device, lengthSec outside 1..3600,
  /// a frequency outside 1..192000, or more than 172.8 million samples
  /// (30 minutes of 48 kHz stereo, the longest sound the decoder accepts).
  static std::shared_ptr<AudioClip> start(const std::string& device, bool loop, int lengthSec, int frequency);
  static void end(const std::string& device);                 // stops and forgets the recording
  static bool isRecording(const std::string& device);
  static int getPosition(const std::string& device);          // write position in samples; 0 when none

  // Devices (the app's set-up and tests)
  static void addDevice(std::string name, std::shared_ptr<CaptureSource> source);   // replaces one of that name
  static void removeAllDevices();                                                   // no microphone at all
  static void useDefaultDevices();                                                  // back to kDefaultDevice
};

}  // namespace engine
