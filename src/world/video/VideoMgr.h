#pragma once
// The app's general video player (a scene-component singleton on its own
// root "VideoMgr"): the play-video-file behaviour, the guide videos and the
// scene-card screens use it and take its frames as textures for their own
// UI. Its media player lives on "MediaPlayerMem" and its display on
// "IMGUIMem"; the three objects are kept across scene loads.
//
// Every frame, while the media player exists, UpdateCurrentTime gets the
// current time and the duration, and onPlayComplete is called for as long
// as the video stands at its end (until it is closed or moved). Both
// events are lists of handlers, so each user (a guide, a card screen) adds
// and removes its own; a handler may remove itself while it is called. A seek
// asked for before the video is loaded waits for the next frame; a seek
// of exactly 0 is never carried out.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Multicast.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoPlayer.h"
#include "world/video/VideoManagerBase.h"

class VideoMgr : public VideoManagerBase<VideoMgr> {
 public:
  static constexpr const char* kLogTag = "[VideoMgr]";

  core::Multicast<const std::shared_ptr<engine::Texture>&> onRendererPerpare;   // each frame texture
  core::Multicast<> onPlayComplete;   // every frame while the video stands at its end

  /// Always (also for the url already open) keeps url and the seek, sets looping, opens the file to start by itself and mutes by IsMute.
  void Play(const std::string& url, double seekPercentage, bool loop, bool IsMute,
            engine::FileLocation fileLocation = engine::FileLocation::RelativeToPersistentDataFolder);
  using VideoManagerBase::Play;   // plays the open video
  /// When loaded, mutes or unmutes the sound; otherwise nothing.
  void IsMuteAudio(bool mute);
  /// Destroys the player's object, the display's object and the singleton's root.
  void destory();
  /// Frame handler: hands the texture to onRendererPerpare and carries out a kept seek.
  void OnNewFrame(const std::shared_ptr<engine::Texture>& texture);

 protected:
  void onAwake() override;
  void onLateUpdate() override;   // after the players have moved: reports this frame's time
};
