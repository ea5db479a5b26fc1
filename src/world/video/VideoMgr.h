#pragma once
// The app's general video player (a scene-component singleton on its own
// root "VideoMgr"): the play-video-file behaviour, the guide videos and the
// scene-card screens use it and take its frames as textures for their own
// UI. Its media player lives on "MediaPlayerMem" and its display on
// "IMGUIMem"; the three objects are kept across scene loads.
//
// Every frame, while the media player exists, UpdateCurrentTime gets the
// current time and the duration, and onPlayComplete is called for as long
// as the video stands at its end (until it is closed or moved). A seek
// asked for before the video is loaded waits for the next frame; a seek
// of exactly 0 is never carried out.

#include <functional>
#include <memory>
#include <string>

#include "framework/singleton/MonoSingletion.h"
#include "platform/core/Object.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoPlayer.h"

class VideoMgr : public MonoSingletion<VideoMgr> {
 public:
  /// The singleton; made on first use on a root object of its own.
  static VideoMgr& Instance();

  core::WeakRef<engine::VideoPlayer> mediaPlayer;   // on "MediaPlayerMem"
  core::WeakRef<engine::VideoDisplay> display;      // on "IMGUIMem"
  std::function<void(const std::shared_ptr<engine::Texture>&)> onRendererPerpare;   // each frame texture
  std::function<void(double currentMs, double durationMs)> UpdateCurrentTime;        // every frame
  std::function<void()> onPlayComplete;   // every frame while the video stands at its end
  std::function<void()> stopPlay;         // after Stop
  std::string url;                        // the file last given to Play(url, ...); empty after Stop
  double seekPercentage = 0;              // a seek (0..1) still to be done; 0: none

  // ---- properties ----
  bool isLoop() const;
  bool isPlaying() const;
  bool isPaused() const;
  bool isFinished() const;
  bool isLoaded() const;        // a video is open and playing or paused
  double DurationTimeMs() const;
  double CurrentTimeMs() const;

  /// Always (also for the url already open) keeps url and the seek, sets looping, opens the file to start by itself and mutes by IsMute.
  void Play(const std::string& url, double seekPercentage, bool loop, bool IsMute,
            engine::FileLocation fileLocation = engine::FileLocation::RelativeToPersistentDataFolder);
  /// Plays the open video.
  void Play();
  /// As Play(url, ...) without keeping url and without touching the mute state.
  void Preview(const std::string& url, double seekPercentage, bool loop,
               engine::FileLocation fileLocation = engine::FileLocation::RelativeToPersistentDataFolder);
  /// Keeps the fraction; when loaded and not seeking, seeks to duration x fraction and forgets it.
  void SeekFastPercentage(double seekPercentage);
  /// When loaded, mutes or unmutes the sound; otherwise nothing.
  void IsMuteAudio(bool mute);
  /// Pauses when loaded and not paused.
  void Pause();
  /// Forgets the kept seek, empties url, closes the video, then calls stopPlay.
  void Stop();
  /// Stop without stopPlay.
  void CloseVideo();
  /// The player's current frame; null before the first.
  std::shared_ptr<engine::Texture> getHeadTexture() const;
  /// Destroys the player's object, the display's object and the singleton's root.
  void destory();
  /// Frame handler: hands the texture to onRendererPerpare and carries out a kept seek.
  void OnNewFrame(const std::shared_ptr<engine::Texture>& texture);

 protected:
  void onAwake() override;
  void onLateUpdate() override;   // after the players have moved: reports this frame's time

 private:
  void open(const std::string& path, double seek, bool loop, engine::FileLocation location);
};
