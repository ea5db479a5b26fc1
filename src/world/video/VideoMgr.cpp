#include "world/video/VideoMgr.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

VideoMgr& VideoMgr::Instance() {
  // A root of its own, never the shared singleton root: destory() takes
  // its root down and must not take other managers with it.
  if (!instance && !MonoSingletionRoot) {
    engine::SceneObject& root = engine::createObject("VideoMgr");
    root.setSurvivesSceneLoads(true);
    MonoSingletionRoot = &root;
  }
  return MonoSingletion<VideoMgr>::Instance();
}

void VideoMgr::onAwake() {
  sceneObject().setName("VideoMgr");
  sceneObject().setSurvivesSceneLoads(true);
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

void VideoMgr::onLateUpdate() {
  engine::VideoPlayer* player = mediaPlayer.get();
  if (!player) return;
  const double current = player->currentTimeMs();
  const double duration = player->durationMs();
  core::WeakRef<VideoMgr> self(this);
  if (auto report = UpdateCurrentTime) report(current, duration);
  if (!self) return;
  if (duration != 0 && current >= duration) {
    if (auto complete = onPlayComplete) complete();
  }
}

bool VideoMgr::isLoop() const { return mediaPlayer && mediaPlayer->loop(); }
bool VideoMgr::isPlaying() const { return mediaPlayer && mediaPlayer->isPlaying(); }
bool VideoMgr::isPaused() const { return mediaPlayer && mediaPlayer->isPaused(); }
bool VideoMgr::isFinished() const { return mediaPlayer && mediaPlayer->isFinished(); }
bool VideoMgr::isLoaded() const { return mediaPlayer && (mediaPlayer->isPlaying() || mediaPlayer->isPaused()); }
double VideoMgr::DurationTimeMs() const { return mediaPlayer ? mediaPlayer->durationMs() : 0; }
double VideoMgr::CurrentTimeMs() const { return mediaPlayer ? mediaPlayer->currentTimeMs() : 0; }

void VideoMgr::open(const std::string& path, double seek, bool loop, engine::FileLocation location) {
  engine::VideoPlayer* player = mediaPlayer.get();
  if (!player) return;
  seekPercentage = seek;
  player->setLoop(loop);
  player->openVideo(location, path, true);
  if (engine::VideoDisplay* shown = display.get()) {
    auto handler = core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &VideoMgr::OnNewFrame);
    shown->frameReady.removeAll(handler);   // one registration however often it is opened
    shown->frameReady.add(handler);
  }
}

void VideoMgr::Play(const std::string& url, double seekPercentage, bool loop, bool IsMute,
                    engine::FileLocation fileLocation) {
  this->url = url;
  open(url, seekPercentage, loop, fileLocation);
  if (engine::VideoPlayer* player = mediaPlayer.get()) player->setMuted(IsMute);
}

void VideoMgr::Play() {
  core::Log::info("[VideoMgr] Play");
  if (engine::VideoPlayer* player = mediaPlayer.get()) player->play();
}

void VideoMgr::Preview(const std::string& url, double seekPercentage, bool loop, engine::FileLocation fileLocation) {
  open(url, seekPercentage, loop, fileLocation);
}

void VideoMgr::SeekFastPercentage(double seekPercentage) {
  this->seekPercentage = seekPercentage;
  if (!isLoaded() || mediaPlayer->isSeeking()) return;
  mediaPlayer->seek(DurationTimeMs() * seekPercentage);
  this->seekPercentage = 0;
}

void VideoMgr::IsMuteAudio(bool mute) {
  if (!isLoaded()) return;
  mediaPlayer->setMuted(mute);
  core::Log::info(mute ? "[VideoMgr] audio muted" : "[VideoMgr] audio on");
}

void VideoMgr::Pause() {
  if (!isLoaded() || isPaused()) return;
  mediaPlayer->pause();
  core::Log::info("[VideoMgr] Pause");
}

void VideoMgr::Stop() {
  core::WeakRef<VideoMgr> self(this);
  CloseVideo();
  if (!self) return;
  if (auto stopped = stopPlay) stopped();
}

void VideoMgr::CloseVideo() {
  seekPercentage = 0;
  url.clear();
  if (engine::VideoPlayer* player = mediaPlayer.get()) player->closeVideo();
}

std::shared_ptr<engine::Texture> VideoMgr::getHeadTexture() const {
  engine::VideoPlayer* player = mediaPlayer.get();
  return player ? player->texture() : nullptr;
}

void VideoMgr::destory() {
  if (engine::VideoPlayer* player = mediaPlayer.get()) engine::destroy(player->sceneObject());
  if (engine::VideoDisplay* shown = display.get()) engine::destroy(shown->sceneObject());
  engine::destroy(sceneObject());
}

void VideoMgr::OnNewFrame(const std::shared_ptr<engine::Texture>& texture) {
  core::WeakRef<VideoMgr> self(this);
  if (auto show = onRendererPerpare) show(texture);
  if (!self) return;
  if (seekPercentage != 0) SeekFastPercentage(seekPercentage);
}
