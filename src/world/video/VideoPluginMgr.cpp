/*
 * Plays videos on a screen of its own, a UI panel built from a template, which can show still
 * pictures too. Waking makes the player first and the hidden panel second; after that the player's
 * frames arrive in OnNewFrame, which puts them in the panel's picture loader, tells
 * onRendererComplete and carries out a kept seek. If the panel can't be built the player still
 * works: frames reach the callback, and only the picture is missing.
 */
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

void VideoPluginMgr::onAwake() {
  makePlayer();
  makePanel();
}

// Each early failure leaves pluginScreenGroup and m_PluginImage unset, which the other methods
// test for, so a bad template costs an error line and not a crash.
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
  // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
  // object, so the next test catches bad syntax and a wrong top level alike.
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
    // The cast gives null when the component is of another class; loaderOf then finds no loader
    // and the error is logged below.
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
  double current = 0;
  double duration = 0;
  // False without a player, or when the UpdateCurrentTime callback destroyed this manager;
  // playOver must not be read then.
  if (!reportTime(current, duration)) return;
  // Nothing open (duration 0) is not a video that is over.
  if (auto over = playOver) over(duration != 0 && current >= duration);
}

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

// The url is taken as relative to the asset root. The address set here stays on the loader until a
// video frame clears it.
void VideoPluginMgr::SetImage(const std::string& url) {
  gui::UILoader* loader = loaderOf(m_PluginImage.get());
  if (!loader) return logNoScreen();
  std::string address = Vesk::Loader::ResourcesLoadManager::AssetRootUrl();
  address += url;
  loader->setUrl(address);
}

void VideoPluginMgr::SetImage(const std::string& url, const std::vector<std::string>&) { SetImage(url); }

// Asking for the url already kept does nothing, so its new seek and loop are dropped too:
// Play("a.mp4", 0.5, ...) during a.mp4 does not jump to the middle. Stop and CloseVideo empty the
// url, after which the same file opens again.
void VideoPluginMgr::Play(const std::string& url, double seekPercentage, bool loop, engine::FileLocation fileLocation) {
  if (url == this->url) return;
  this->url = url;
  open(url, seekPercentage, loop, fileLocation);
}

void VideoPluginMgr::destory() {
  destroyPlayer();
  if (engine::SceneObject* group = pluginScreenGroup.get()) engine::destroy(*group);
  // The root goes last, as this component sits on it.
  engine::destroy(sceneObject());
}

void VideoPluginMgr::OnNewFrame(const std::shared_ptr<engine::Texture>& texture) {
  if (loaderOf(m_PluginImage.get())) {
    SetImage(texture);
  } else if (!m_reportedNoScreen) {   // once per video, not at every frame
    m_reportedNoScreen = true;
    logNoScreen();
  }
  // The callback may destroy the manager, so the kept seek is looked at only if it survived.
  core::WeakRef<VideoPluginMgr> self(this);
  if (auto show = onRendererComplete) show(texture);
  if (!self) return;
  seekIfKept();
}
