/*
 * Serves a loader from the shared textures map or, on a miss, through the resource manager, whose
 * callback fills the map. Each run has to reach exit(), whether the picture came, failed or lost
 * its loader, as the queue waits for it.
 */
#include "content/icons/LoadTexture2LoaderTask.h"

#include "content/loader/ResourcesLoadManager.h"
#include "framework/tasks/ActionTaskService.h"
#include "platform/core/Statics.h"
#include "platform/engine/Resources.h"

namespace {
constexpr const char* kQueue = "LoadTexture2LoaderTask";
}

LoadTexture2LoaderTask::LoadTexture2LoaderTask(gui::UILoader* loader, std::string url)
    : ActionTask(kQueue), loader(loader), Url(std::move(url)) {
  core::registerResetOnce(s_texturesReset, [] { textures.clear(); });
}

void LoadTexture2LoaderTask::run() {
  if (auto known = textures.find(Url); known != textures.end()) {
    Do(known->second);
    return;
  }
  // The callback holds the task weakly, so a task dropped meanwhile is not kept alive; its late
  // picture is then ignored and not stored. shared_from_this needs the task to be owned by a
  // shared_ptr.
  std::weak_ptr<TaskBase> weak = shared_from_this();
  Vesk::Loader::ResourcesLoadManager::Instance().LoadTexture(
      Url, true, [weak, url = Url](std::shared_ptr<engine::Texture> texture) {
        auto self = std::static_pointer_cast<LoadTexture2LoaderTask>(weak.lock());
        if (!self) return;
        if (!texture) {   // the manager has logged the failure; leave the loader as it is
          self->exit();
          return;
        }
        texture->wrapMode = engine::TextureWrapMode::Clamp;
        texture->filterMode = engine::FilterMode::Point;
        textures[url] = texture;
        self->Do(texture);
      });
}

void LoadTexture2LoaderTask::Do(const std::shared_ptr<engine::Texture>& texture) {
  gui::UILoader* target = loader.get();
  // The loader may have gone during the load; the task still exits below.
  if (target && !target->isDisposed() && texture) target->setTexture(gui::Texture::of(texture));
  exit();
}

void LoadTexture2LoaderTask::ClearTask() {
  ActionTaskService::Instance().ClearTypeTask<LoadTexture2LoaderTask>(kQueue);
}

void LoadTexture2LoaderTask::UnloadAll() {
  // Pictures still shown by a loader live on with it; the rest are freed here.
  textures.clear();
  // Comes after the clear, since the map's own references would otherwise keep the pictures in
  // use.
  engine::Resources::unloadUnusedAssets();
}
