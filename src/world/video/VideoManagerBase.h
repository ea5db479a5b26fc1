#pragma once
// What the two app-wide video managers (VideoMgr and VideoPluginMgr) share:
// a scene-component singleton on a root of its own named "VideoMgr", a
// media player on "MediaPlayerMem" and its display on "IMGUIMem", all kept
// across scene loads, and the same player controls. A seek asked for
// before the video is loaded is kept in seekPercentage and carried out by
// the frame handler; a seek of exactly 0 is never carried out. A pause
// asked for while the video is still opening holds: it opens paused.
//
// `Derived` gives its log tag as `kLogTag` and its frame handler as
// `OnNewFrame(const std::shared_ptr<engine::Texture>&)`.

#include <functional>
#include <memory>
#include <string>

#include "framework/singleton/MonoSingletion.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture.h"
#include "platform/engine/VideoPlayer.h"

template <class Derived>
class VideoManagerBase : public MonoSingletion<Derived> {
 public:
  /// The singleton; made on first use on a root object of its own.
  static Derived& Instance() {
    // A root of its own, never the shared singleton root: destory() takes
    // its root down and must not take other managers with it.
    if (!MonoSingletion<Derived>::instance && !MonoSingletion<Derived>::MonoSingletionRoot) {
      engine::SceneObject& root = engine::createObject("VideoMgr");
      root.setSurvivesSceneLoads(true);
      MonoSingletion<Derived>::MonoSingletionRoot = &root;
    }
    return MonoSingletion<Derived>::Instance();
  }

  core::WeakRef<engine::VideoPlayer> mediaPlayer;   // on "MediaPlayerMem"
  core::WeakRef<engine::VideoDisplay> display;      // on "IMGUIMem"
  std::function<void(double currentMs, double durationMs)> UpdateCurrentTime;   // every frame
  std::function<void()> stopPlay;   // after Stop
  std::string url;                  // the file last given to Play(url, ...); empty after Stop
  double seekPercentage = 0;        // a seek (0..1) still to be done; 0: none

  // ---- properties ----
  bool isLoop() const { return mediaPlayer && mediaPlayer->loop(); }
  bool isPlaying() const { return mediaPlayer && mediaPlayer->isPlaying(); }
  bool isPaused() const { return mediaPlayer && mediaPlayer->isPaused(); }
  bool isFinished() const { return mediaPlayer && mediaPlayer->isFinished(); }
  bool isLoaded() const { return mediaPlayer && (mediaPlayer->isPlaying() || mediaPlayer->isPaused()); }   // open and playing or paused
  double DurationTimeMs() const { return mediaPlayer ? mediaPlayer->durationMs() : 0; }
  double CurrentTimeMs() const { return mediaPlayer ? mediaPlayer->currentTimeMs() : 0; }

  /// Plays the open video.
  void Play() {
    core::Log::info(tagged("Play"));
    if (engine::VideoPlayer* player = mediaPlayer.get()) player->play();
  }
  /// As Play(url, ...) without keeping url.
  void Preview(const std::string& url, double seekPercentage, bool loop,
               engine::FileLocation fileLocation = engine::FileLocation::RelativeToPersistentDataFolder) {
    open(url, seekPercentage, loop, fileLocation);
  }
  /// Keeps the fraction; when loaded and not seeking, seeks to duration x fraction and forgets it.
  void SeekFastPercentage(double seekPercentage) {
    this->seekPercentage = seekPercentage;
    if (!isLoaded() || mediaPlayer->isSeeking()) return;
    mediaPlayer->seek(DurationTimeMs() * seekPercentage);
    this->seekPercentage = 0;
  }
  /// Pauses when loaded and not paused; while the video is still opening, keeps it from starting by itself.
  void Pause() {
    // Every Play(url, ...) opens to start by itself: a drag opens the file
    // and pauses it in one refresh, before the player has read it, and that
    // pause must hold once the video is ready.
    if (mediaPlayer && mediaPlayer->isOpening()) {
      mediaPlayer->pause();
      return;
    }
    if (!isLoaded() || isPaused()) return;
    mediaPlayer->pause();
    core::Log::info(tagged("Pause"));
  }
  /// Forgets the kept seek, empties url, closes the video, then calls stopPlay.
  void Stop() {
    core::WeakRef<VideoManagerBase> self(this);
    CloseVideo();
    if (!self) return;
    if (auto stopped = stopPlay) stopped();
  }
  /// Stop without stopPlay.
  void CloseVideo() {
    seekPercentage = 0;
    url.clear();
    if (engine::VideoPlayer* player = mediaPlayer.get()) player->closeVideo();
  }
  /// The player's current frame; null before the first.
  std::shared_ptr<engine::Texture> getHeadTexture() const {
    engine::VideoPlayer* player = mediaPlayer.get();
    return player ? player->texture() : nullptr;
  }

 protected:
  static std::string tagged(const char* what) {
    std::string line = Derived::kLogTag;
    line += ' ';
    line += what;
    return line;
  }

  /// Names the singleton's root and makes the player and its display.
  void makePlayer() {
    this->sceneObject().setName("VideoMgr");
    this->sceneObject().setSurvivesSceneLoads(true);
    engine::SceneObject& playerObject = engine::createObject("MediaPlayerMem");
    playerObject.setSurvivesSceneLoads(true);
    auto& player = playerObject.addComponent<engine::VideoPlayer>();
    player.setAutoOpen(true);
    player.setAutoStart(true);
    engine::SceneObject& displayObject = engine::createObject("IMGUIMem");
    displayObject.setSurvivesSceneLoads(true);
    auto& shown = displayObject.addComponent<engine::VideoDisplay>();
    shown.setPlayer(&player);
    mediaPlayer = &player;
    display = &shown;
  }

  /// Opens path to start by itself, keeping the seek and the looping, with
  /// the frame handler registered once however often it is opened.
  void open(const std::string& path, double seek, bool loop, engine::FileLocation location) {
    engine::VideoPlayer* player = mediaPlayer.get();
    if (!player) return;
    seekPercentage = seek;
    player->setLoop(loop);
    player->openVideo(location, path, true);
    static_cast<Derived*>(this)->onOpened();
    if (engine::VideoDisplay* shown = display.get()) {
      auto handler = core::Handler<const std::shared_ptr<engine::Texture>&>::bind(static_cast<Derived*>(this),
                                                                                  &Derived::OnNewFrame);
      shown->frameReady.removeAll(handler);
      shown->frameReady.add(handler);
    }
  }
  /// Called by open after the player was asked to open a file.
  void onOpened() {}

  /// The player's time and duration for this frame, after UpdateCurrentTime
  /// has been told; false when the manager went away in that call.
  bool reportTime(double& current, double& duration) {
    engine::VideoPlayer* player = mediaPlayer.get();
    if (!player) return false;
    current = player->currentTimeMs();
    duration = player->durationMs();
    core::WeakRef<VideoManagerBase> self(this);
    if (auto report = UpdateCurrentTime) report(current, duration);
    return static_cast<bool>(self);
  }

  /// Destroys the player's and the display's objects.
  void destroyPlayer() {
    if (engine::VideoPlayer* player = mediaPlayer.get()) engine::destroy(player->sceneObject());
    if (engine::VideoDisplay* shown = display.get()) engine::destroy(shown->sceneObject());
  }

  /// After a frame was handed on: carries out a kept seek.
  void seekIfKept() {
    if (seekPercentage != 0) SeekFastPercentage(seekPercentage);
  }
};
