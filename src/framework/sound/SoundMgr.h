#pragma once
// The four sound channels of the app outside courseware scenes, on one
// object ("SoundMgr") that survives scene loads:
//   background music  m_BackGroundSound    one looping clip; its volume eases toward m_CurrentVolume
//   effects           m_SoundEffect        one-shots that may overlap
//   dialogue          m_SoundDialogue      one-shots of spoken lines
//   effect replay     m_SoundEffectReplay  one looping clip until StopEffectReplay
// Clips are built-in resources under "Sounds/" named with their folder
// ("Effects/btn", "Dialogs/..."); a name without a clip is ignored
// silently. The music eases on game time: each frame it closes
// min(frame time, 1) of the gap to its target (about 64 % a second), and it
// stands still while the time scale is 0. Music the platform stopped (not
// these operations) starts again by itself while soundState is Play.

#include <memory>
#include <string>

#include "framework/singleton/MonoSingletion.h"
#include "framework/sound/SoundState.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"

class SoundMgr : public MonoSingletion<SoundMgr> {
 public:
  void PlayBackGround(const std::string& name, float volume);   // starts the music at once at `volume`, its new default and target
  void StopBackGround();                                         // soundState Stop
  void PauseBackGround();                                        // soundState Puase
  void ResumeBackGround();                                       // soundState Play
  void BackGroundVolume(float volume);                           // new default and target; the music eases to it
  void BackGroundVolumeLow();                                    // target 0.001 (ducked while the child speaks or listens)
  void BackGroundVolumeDefault();                                // target back to the default

  void PLaySoundEffect(const std::string& name, float volume);         // once, over other effects
  void PLaySoundEffectReplay(const std::string& name, float volume);   // looping, replacing the last one
  void StopEffectReplay();
  void PLaySoundDialogue(const std::string& name, float volume);       // a spoken line, once (logged)
  void PLaySoundDialogue(std::shared_ptr<engine::AudioClip> clip, float volume);   // an already loaded line, once (no log)
  void StopSoundDialogue();                                            // every line still playing
  void StopAll();                                                      // replay, dialogue, effects and SoundService; not the music

  // The sources live on this object and go with it.
  engine::AudioSource* m_BackGroundSound = nullptr;
  engine::AudioSource* m_SoundEffect = nullptr;
  engine::AudioSource* m_SoundDialogue = nullptr;
  engine::AudioSource* m_SoundEffectReplay = nullptr;
  float m_DefaultVolume = 0;       // the volume given with the current music
  float m_CurrentVolume = 1;       // the target the music eases toward
  SoundState soundState = SoundState::Stop;

 protected:
  void onAwake() override;         // names and keeps the object, adds the four sources
  void onUpdate() override;        // restarts interrupted music, eases its volume

 private:
  static std::shared_ptr<engine::AudioClip> Load(const std::string& name);   // "Sounds/" + name; nullptr when none
};
