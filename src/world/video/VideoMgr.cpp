/*
 * Reports the playing time once a frame and passes each video frame on to the listeners. Both
 * paths call out to handlers that may destroy the manager, so each checks that it still exists
 * before touching its members again.
 */
#include "world/video/VideoMgr.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

void VideoMgr::onAwake() { makePlayer(); }

void VideoMgr::onLateUpdate() {
  double current = 0;
  double duration = 0;
  if (!reportTime(current, duration)) return;
  // With nothing open both times are 0, and 0 >= 0 alone would count as an ending.
  if (duration != 0 && current >= duration) {
    onPlayComplete.invoke();
  }
}

void VideoMgr::Play(const std::string& url, double seekPercentage, bool loop, bool IsMute,
                    engine::FileLocation fileLocation) {
  this->url = url;
  open(url, seekPercentage, loop, fileLocation);
  if (engine::VideoPlayer* player = mediaPlayer.get()) player->setMuted(IsMute);
}

void VideoMgr::IsMuteAudio(bool mute) {
  if (!isLoaded()) return;
  mediaPlayer->setMuted(mute);
  core::Log::info(mute ? "[VideoMgr] audio muted" : "[VideoMgr] audio on");
}

void VideoMgr::destory() {
  destroyPlayer();
  engine::destroy(sceneObject());
}

void VideoMgr::OnNewFrame(const std::shared_ptr<engine::Texture>& texture) {
  core::WeakRef<VideoMgr> self(this);
  onRendererPerpare.invoke(texture);
  if (!self) return;
  seekIfKept();
}
