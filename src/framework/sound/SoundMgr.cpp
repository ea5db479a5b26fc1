/*
 * Drives the app's audio sources and keeps the background music going. Named sounds pass through
 * Load, and a missing clip ends the call before any source or state changes. The music operations
 * act on the source and record their intent in soundState and the two volume fields; onUpdate
 * reads these each frame to restart the music and ease its volume.
 */
#include "framework/sound/SoundMgr.h"

#include <algorithm>

#include "framework/sound/SoundService.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace {
constexpr float kLowVolume = 0.001f;
}

void SoundMgr::onAwake() {
  MonoSingletionName = "SoundMgr";
  // Other managers search for a root by its old shared name, so the object itself is renamed;
  // otherwise they would attach their components here.
  sceneObject().setName("SoundMgr");
  sceneObject().setSurvivesSceneLoads(true);
  m_BackGroundSound = &sceneObject().addComponent<engine::AudioSource>();
  m_BackGroundSound->setLoop(true);
  m_SoundEffect = &sceneObject().addComponent<engine::AudioSource>();
  m_SoundDialogue = &sceneObject().addComponent<engine::AudioSource>();
  m_SoundEffectReplay = &sceneObject().addComponent<engine::AudioSource>();
  m_SoundEffectReplay->setLoop(true);
}

std::shared_ptr<engine::AudioClip> SoundMgr::Load(const std::string& name) {
  // A fresh decode per call: no channel shares its clip with another.
  return engine::Resources::loadAudio("Sounds/" + name);
}

void SoundMgr::PlayBackGround(const std::string& name, float volume) {
  auto clip = Load(name);
  if (!clip) return;
  core::Log::info(core::format("当前背景音乐{0}，音量为{1}", name, volume));
  m_BackGroundSound->setClip(std::move(clip));
  m_BackGroundSound->setVolume(volume);
  m_BackGroundSound->play();
  soundState = SoundState::Play;
  // Default and target both equal the volume just set on the source, so the new music starts
  // without a fade.
  m_DefaultVolume = m_CurrentVolume = volume;
}

void SoundMgr::StopBackGround() {
  m_BackGroundSound->stop();
  // The state has to change with the source: left at Play, onUpdate would restart the music on the
  // next frame.
  soundState = SoundState::Stop;
}

void SoundMgr::PauseBackGround() {
  m_BackGroundSound->pause();
  soundState = SoundState::Puase;
}

// After a stop as well as a pause, state Play lets onUpdate start the source if unpausing left it
// silent.
void SoundMgr::ResumeBackGround() {
  m_BackGroundSound->unpause();
  soundState = SoundState::Play;
}

// Leaves the source's own volume alone; onUpdate moves it there over the following frames.
void SoundMgr::BackGroundVolume(float volume) { m_DefaultVolume = m_CurrentVolume = volume; }

void SoundMgr::BackGroundVolumeLow() {
  core::Log::info("当前背景音乐，BackGroundVolumeLow");
  // Only the target changes; m_DefaultVolume keeps the level that BackGroundVolumeDefault returns
  // to.
  m_CurrentVolume = kLowVolume;
}

void SoundMgr::BackGroundVolumeDefault() {
  core::Log::info("当前背景音乐，BackGroundVolumeDefault");
  m_CurrentVolume = m_DefaultVolume;
}

void SoundMgr::PLaySoundEffect(const std::string& name, float volume) {
  auto clip = Load(name);
  if (!clip) return;
  core::Log::info(core::format("播放音效{0}，音量为{1}", name, volume));
  // The volume goes with this one shot, so effects still sounding keep theirs.
  m_SoundEffect->playOneShot(std::move(clip), volume);
}

void SoundMgr::PLaySoundEffectReplay(const std::string& name, float volume) {
  auto clip = Load(name);
  if (!clip) return;
  core::Log::info(core::format("播放音效{0}，音量为{1}", name, volume));
  m_SoundEffectReplay->setClip(std::move(clip));
  m_SoundEffectReplay->setVolume(volume);
  m_SoundEffectReplay->play();
}

void SoundMgr::StopEffectReplay() { m_SoundEffectReplay->stop(); }

void SoundMgr::PLaySoundDialogue(const std::string& name, float volume) {
  auto clip = Load(name);
  if (!clip) return;
  core::Log::info(core::format("播放对白{0}，音量为{1}", name, volume));
  m_SoundDialogue->playOneShot(std::move(clip), volume);
}

void SoundMgr::PLaySoundDialogue(std::shared_ptr<engine::AudioClip> clip, float volume) {
  if (!clip) return;
  m_SoundDialogue->playOneShot(std::move(clip), volume);
}

void SoundMgr::StopSoundDialogue() { m_SoundDialogue->stop(); }

// soundState is left as it is, so music that is meant to play carries on. SoundService is created
// here if it does not exist yet.
void SoundMgr::StopAll() {
  m_SoundEffectReplay->stop();
  m_SoundDialogue->stop();
  m_SoundEffect->stop();
  SoundService::Instance().stop();
}

void SoundMgr::onUpdate() {
  // Music cut off by the platform (the app sent to the background, a
  // disabled source) comes back; music stopped or paused on purpose does not.
  if (!m_BackGroundSound->isPlaying() && soundState == SoundState::Play) m_BackGroundSound->play();
  float v = m_BackGroundSound->volume();
  // Capped at 1 so a long frame lands on the target instead of overshooting it. From volume 1
  // toward 0.5, a 0.02 s frame gives 1 - 0.5 * 0.02 = 0.99; an uncapped 3 s frame would give -0.5.
  float step = static_cast<float>(std::min(engine::Time::deltaTime(), 1.0));
  m_BackGroundSound->setVolume(v + (m_CurrentVolume - v) * step);
}
