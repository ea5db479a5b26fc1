#include "world/video/VideoPluginMgr.h"

#include <nlohmann/json.hpp>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPanel.h"
#include "ui/ViewCom/UI_PluginImage.h"

namespace {

constexpr const char* kScreenTemplate = "Prefabs/PluginScreenGroup";

/// The picture loader of the panel's UI; null when the UI is not what it should be.
gui::UILoader* loaderOf(ViewCom::UI_PluginImage* image) {
  if (!image || !image->Plugin) return nullptr;
  return image->Plugin->Loader;
}

void logNoScreen() { core::Log::error("[VideoPluginMgr] the screen has no UI_PluginImage: nothing can be shown"); }

}  // namespace

VideoPluginMgr& VideoPluginMgr::Instance() {
  // A root of its own, never the shared singleton root: destory() takes
  // its root down and must not take other managers with it.
  if (!instance && !MonoSingletionRoot) {
    engine::SceneObject& root = engine::createObject("VideoMgr");
    root.setSurvivesSceneLoads(true);
    MonoSingletionRoot = &root;
  }
  return MonoSingletion<VideoPluginMgr>::Instance();
}

void VideoPluginMgr::onAwake() {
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
  makePanel();
}

void VideoPluginMgr::makePanel() {
  auto fail = [](const char* why) {
    std::string line = "[VideoPluginMgr] ";
    line += kScreenTemplate;
    line += ' ';
    line += why;
    core::Log::error(line);
  };
  const std::optional<std::string> text = engine::Resources::loadText(kScreenTemplate);
  if (!text) return fail("is missing");
  const nlohmann::json tree = nlohmann::json::parse(*text, nullptr, false);
  if (!tree.is_object()) return fail("is malformed");
  engine::SceneObject* group = TemplateInstance::Instantiate(tree);
  if (!group) return fail("is malformed");
  group->setSurvivesSceneLoads(true);
  pluginScreenGroup = group;
  auto source = tree.find("uiPanel");
  if (source != tree.end() && source->is_object()) {
    const std::string package = source->value("package", std::string());
    const std::string component = source->value("component", std::string());
    auto& panel = group->addComponent<gui::UIPanel>();
    if (panel.setSource(package, component)) m_PluginImage = dynamic_cast<ViewCom::UI_PluginImage*>(panel.ui());
  }
  DisableScreen();
  if (gui::UILoader* loader = loaderOf(m_PluginImage.get())) {
    loader->setRotation(0);
  } else {
    logNoScreen();
  }
}

void VideoPluginMgr::onLateUpdate() {
  engine::VideoPlayer* player = mediaPlayer.get();
  if (!player) return;
  const double current = player->currentTimeMs();
  const double duration = player->durationMs();
  core::WeakRef<VideoPluginMgr> self(this);
  if (auto report = UpdateCurrentTime) report(current, duration);
  if (!self) return;
  // Nothing open (duration 0) is not a video that is over.
  if (auto over = playOver) over(duration != 0 && current >= duration);
}

bool VideoPluginMgr::isLoop() const { return mediaPlayer && mediaPlayer->loop(); }
bool VideoPluginMgr::isPlaying() const { return mediaPlayer && mediaPlayer->isPlaying(); }
bool VideoPluginMgr::isPaused() const { return mediaPlayer && mediaPlayer->isPaused(); }
bool VideoPluginMgr::isFinished() const { return mediaPlayer && mediaPlayer->isFinished(); }
bool VideoPluginMgr::isLoaded() const { return mediaPlayer && (mediaPlayer->isPlaying() || mediaPlayer->isPaused()); }
double VideoPluginMgr::DurationTimeMs() const { return mediaPlayer ? mediaPlayer->durationMs() : 0; }
double VideoPluginMgr::CurrentTimeMs() const { return mediaPlayer ? mediaPlayer->currentTimeMs() : 0; }

void VideoPluginMgr::EnableScreen() {
  engine::SceneObject* group = pluginScreenGroup.get();
  if (group && !group->activeSelf()) group->setActive(true);
}

void VideoPluginMgr::DisableScreen() {
  engine::SceneObject* group = pluginScreenGroup.get();
  if (group && group->activeSelf()) group->setActive(false);
}

void VideoPluginMgr::SetImage(const std::shared_ptr<engine::Texture>& texture) {
  gui::UILoader* loader = loaderOf(m_PluginImage.get());
  if (!loader) return logNoScreen();
  const auto& shown = loader->texture();
  if (shown && shown->native == texture) return;   // the same frame texture, refreshed in place
  // A still picture's address goes first: a picture still loading would
  // otherwise land over the video when it arrives.
  if (!loader->url().empty()) loader->setUrl("");
  loader->setTexture(gui::Texture::of(texture));
}

void VideoPluginMgr::SetImage(const std::string& url) {
  gui::UILoader* loader = loaderOf(m_PluginImage.get());
  if (!loader) return logNoScreen();
  std::string address = Vesk::Loader::ResourcesLoadManager::AssetRootUrl();
  address += url;
  loader->setUrl(address);
}

void VideoPluginMgr::SetImage(const std::string& url, const std::vector<std::string>&) { SetImage(url); }

void VideoPluginMgr::open(const std::string& path, double seek, bool loop, engine::FileLocation location) {
  engine::VideoPlayer* player = mediaPlayer.get();
  if (!player) return;
  seekPercentage = seek;
  player->setLoop(loop);
  player->openVideo(location, path, true);
  m_reportedNoScreen = false;
  if (engine::VideoDisplay* shown = display.get()) {
    auto handler = core::Handler<const std::shared_ptr<engine::Texture>&>::bind(this, &VideoPluginMgr::OnNewFrame);
    shown->frameReady.removeAll(handler);   // one registration however often it is opened
    shown->frameReady.add(handler);
  }
}

void VideoPluginMgr::Play(const std::string& url, double seekPercentage, bool loop, engine::FileLocation fileLocation) {
  if (url == this->url) return;
  this->url = url;
  open(url, seekPercentage, loop, fileLocation);
}

void VideoPluginMgr::Play() {
  core::Log::info("[VideoPluginMgr] Play");
  if (engine::VideoPlayer* player = mediaPlayer.get()) player->play();
}

void VideoPluginMgr::Preview(const std::string& url, double seekPercentage, bool loop,
                             engine::FileLocation fileLocation) {
  open(url, seekPercentage, loop, fileLocation);
}

void VideoPluginMgr::SeekFastPercentage(double seekPercentage) {
  this->seekPercentage = seekPercentage;
  if (!isLoaded() || mediaPlayer->isSeeking()) return;
  mediaPlayer->seek(DurationTimeMs() * seekPercentage);
  this->seekPercentage = 0;
}

void VideoPluginMgr::Pause() {
  if (!isLoaded() || isPaused()) return;
  mediaPlayer->pause();
  core::Log::info("[VideoPluginMgr] Pause");
}

void VideoPluginMgr::Stop() {
  core::WeakRef<VideoPluginMgr> self(this);
  CloseVideo();
  if (!self) return;
  if (auto stopped = stopPlay) stopped();
}

void VideoPluginMgr::CloseVideo() {
  seekPercentage = 0;
  url.clear();
  if (engine::VideoPlayer* player = mediaPlayer.get()) player->closeVideo();
}

std::shared_ptr<engine::Texture> VideoPluginMgr::getHeadTexture() const {
  engine::VideoPlayer* player = mediaPlayer.get();
  return player ? player->texture() : nullptr;
}

void VideoPluginMgr::destory() {
  if (engine::VideoPlayer* player = mediaPlayer.get()) engine::destroy(player->sceneObject());
  if (engine::VideoDisplay* shown = display.get()) engine::destroy(shown->sceneObject());
  if (engine::SceneObject* group = pluginScreenGroup.get()) engine::destroy(*group);
  engine::destroy(sceneObject());
}

void VideoPluginMgr::OnNewFrame(const std::shared_ptr<engine::Texture>& texture) {
  if (loaderOf(m_PluginImage.get())) {
    SetImage(texture);
  } else if (!m_reportedNoScreen) {   // once per video, not at every frame
    m_reportedNoScreen = true;
    logNoScreen();
  }
  core::WeakRef<VideoPluginMgr> self(this);
  if (auto show = onRendererComplete) show(texture);
  if (!self) return;
  if (seekPercentage != 0) SeekFastPercentage(seekPercentage);
}
