#include "world/video/VideoPlayerSource.h"

#include "platform/core/Handler.h"
#include "platform/engine/Engine.h"

VideoPlayerSource::VideoPlayerSource(const std::string& url, gui::UILoader* gLoader) : m_loader(gLoader) {
  engine::SceneObject& object = engine::createObject("VideoPlayerSource");
  auto& media = object.addComponent<engine::VideoPlayer>();
  m_object = &object;
  m_player = &media;
  using EventHandler = core::Handler<engine::VideoPlayer&, engine::VideoEvent>;
  media.events.add(EventHandler::bind(this, &VideoPlayerSource::onPlayerEvent));
  media.openVideo(engine::FileLocation::AbsolutePathOrURL, url);
}

VideoPlayerSource::~VideoPlayerSource() {
  if (engine::SceneObject* object = m_object.get()) engine::destroy(*object);
}

void VideoPlayerSource::Stop() {
  if (engine::VideoPlayer* media = m_player.get()) media->stop();
}

void VideoPlayerSource::onPlayerEvent(engine::VideoPlayer& media, engine::VideoEvent event) {
  if (event == engine::VideoEvent::Prepared) {
    gui::UILoader* loader = m_loader.get();
    if (!loader) return;
    // A picture address left on the loader would land over the video once it loads.
    if (!loader->url().empty()) loader->setUrl("");
    loader->setTexture(gui::Texture::of(media.texture()));
    return;
  }
  if (event != engine::VideoEvent::FinishedPlaying || m_completed) return;
  m_completed = true;
  if (engine::SceneObject* object = m_object.get()) engine::destroy(*object);
  // The listener may well destroy this source: nothing of it is touched after the call.
  if (auto complete = OnComplete) complete();
}
