#include "world/Video.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

void Video::onAwake() {
  engine::SceneObject& object = sceneObject();
  auto& player = object.addComponent<engine::VideoPlayer>();
  player.setAutoOpen(true);
  player.setAutoStart(true);
  auto& shown = object.addComponent<engine::VideoDisplay>();
  shown.setPlayer(&player);
  mediaPlayer = &player;
  display = &shown;
  // Only an object of its own is kept. Marking a screen inside a scene or
  // prop tree would mark the root of that tree and keep it all alive after
  // its scene is gone; a root of an additively loaded scene (a courseware
  // scene and the props made while it is active) goes with that scene.
  engine::SceneManager& scenes = object.engine().scenes();
  const bool ownRoot = !object.transform().parent();
  const bool ofAdditiveScene = object.scene() != scenes.sceneAt(0);
  if (ownRoot && !ofAdditiveScene) object.setSurvivesSceneLoads(true);
}

void Video::onDestroy() {
  // The component may go without its object: the player must not play on
  // into a material nobody drives any more.
  if (engine::VideoDisplay* shown = display.get())
    shown->frameReady.removeAll(core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &Video::OnNewFrame));
  if (engine::VideoPlayer* media = player()) media->closeVideo();
  url.clear();
  seekPercentage = 0;
}

bool Video::isLoop() const { return player() && player()->loop(); }
bool Video::isPlaying() const { return player() && player()->isPlaying(); }
bool Video::isPaused() const { return player() && player()->isPaused(); }
bool Video::isFinished() const { return player() && player()->isFinished(); }
bool Video::isLoaded() const { return player() && (player()->isPlaying() || player()->isPaused()); }
double Video::DurationTimeMs() const { return player() ? player()->durationMs() : 0; }
double Video::CurrentTimeMs() const { return player() ? player()->currentTimeMs() : 0; }

void Video::Play(const std::string& url, double seekPercentage, bool loop) {
  if (url == this->url) return;
  engine::VideoPlayer* media = player();
  if (!media) return;
  this->url = url;
  media->setLoop(loop);
  this->seekPercentage = seekPercentage;
  media->openVideo(fileLocation, url, true);
  if (engine::VideoDisplay* shown = display.get()) {
    auto handler = core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &Video::OnNewFrame);
    shown->frameReady.removeAll(handler);   // one registration however often it is opened
    shown->frameReady.add(handler);
  }
}

void Video::Play() {
  if (isLoaded() && !isPlaying()) player()->play();
}

void Video::SeekFastPercentage(double seekPercentage) {
  this->seekPercentage = seekPercentage;
  if (!isLoaded()) return;
  player()->seekFast(DurationTimeMs() * seekPercentage);
  this->seekPercentage = 0;
}

void Video::Pause() {
  if (isLoaded() && !isPaused()) player()->pause();
}

void Video::Stop() {
  if (url.empty()) return;
  seekPercentage = 0;
  url.clear();
  if (engine::VideoPlayer* media = player()) media->closeVideo();
}

void Video::OnNewFrame(const std::shared_ptr<engine::Texture>& texture) {
  if (!m_material) takeMaterial();
  if (m_material) m_material->mainTexture = texture;
  if (seekPercentage != 0) SeekFastPercentage(seekPercentage);
}

void Video::takeMaterial() {
  engine::Renderer* renderer = MeshRenderer.get();
  if (!renderer) renderer = sceneObject().getComponent<engine::Renderer>();
  if (!renderer) return;
  auto& slots = renderer->materials();
  if (slots.empty()) slots.push_back(nullptr);
  // An instance of its own: the template's material object may be shared
  // by every copy of the prop.
  m_material = slots.front() ? std::make_shared<engine::Material>(*slots.front()) : std::make_shared<engine::Material>();
  slots.front() = m_material;
}
