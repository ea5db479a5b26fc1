#pragma once
// One more sound channel, on the object "SoundService": it plays one
// downloaded clip at a time (for SoundTask and the speech synthesis), each
// play replacing the last. It also keeps a microphone level meter: while
// StartGetVolume's recording runs, every 21st frame SoundVolume (when set)
// is told the loudest of the last 128 samples.

#include <functional>
#include <memory>
#include <string>

#include "framework/singleton/MonoSingletion.h"
#include "platform/core/Object.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"

class SoundService : public MonoSingletion<SoundService> {
 public:
  void play(std::shared_ptr<engine::AudioClip> clip);   // replaces what plays; makes the source when missing
  void stop();                                           // makes the source when missing
  void distory();                                        // drops the source; the next play makes a new one

  void StartGetVolume();    // a looping 999 s recording on the first microphone, unless one runs or there is none
  void StopGetVolume();     // ends and forgets the recording, when one runs
  float GetVolume();        // the largest of the 128 samples ending at the write position (not made absolute); 0 before 127 are there

  core::WeakRef<engine::AudioSource> m_audioSource;      // made on this object on first use
  std::shared_ptr<engine::AudioClip> mMicrophoneRecode;  // the meter's recording, or null
  std::string mDeviceName;                               // the microphone in use
  static constexpr int frequency = 44100;
  static constexpr int lengthSec = 999;
  std::function<void(float)> SoundVolume;                // told the level every 21st frame
  int count = 0;                                         // frames since the last report

 protected:
  void onAwake() override;    // names its object
  void onUpdate() override;   // the meter's frame count

 private:
  engine::AudioSource& Source();
};
