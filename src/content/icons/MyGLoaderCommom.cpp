#include "content/icons/MyGLoaderCommom.h"

#include <climits>

#include "content/icons/IconManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

void MyGLoaderCommom::loadExternal() {
  cancelRequest();
  core::WeakRef<MyGLoaderCommom> self(this);
  m_answered = false;
  auto item = IconManager::inst().LoadIcon(
      url(),
      [self](std::shared_ptr<gui::Texture> texture) {
        if (MyGLoaderCommom* loader = self.get()) {
          loader->OnLoadSuccess(std::move(texture));
        } else if (texture->refCount > 0) {
          --texture->refCount;   // nobody is left to show it
        }
      },
      [self](const std::string& error) {
        if (MyGLoaderCommom* loader = self.get()) loader->OnLoadFail(error);
      });
  // A pooled picture (or a refused address) has been answered inside LoadIcon.
  if (!m_answered) loadItem = std::move(item);
}

void MyGLoaderCommom::cancelRequest() {
  if (!loadItem) return;
  loadItem->onSuccess = nullptr;
  loadItem->onFail = nullptr;
  loadItem->index = INT_MAX;   // downloaded after everything else
  loadItem.reset();
}

void MyGLoaderCommom::OnLoadSuccess(std::shared_ptr<gui::Texture> texture) {
  m_answered = true;
  loadItem.reset();
  onLoadFinished();
  if (url().empty() || isDisposed()) {
    // Counted for this loader, which no longer wants it: give it back at once.
    if (texture->refCount > 0) --texture->refCount;
    return;
  }
  onExternalLoadSuccess(std::move(texture));
}

void MyGLoaderCommom::OnLoadFail(const std::string& error) {
  m_answered = true;
  loadItem.reset();
  onLoadFinished();
  if (url().empty() || isDisposed()) return;
  core::Log::warning("load " + url() + " failed: " + error);
  onExternalLoadFailed();
}

void MyGLoaderCommom::freeExternal(const std::shared_ptr<gui::Texture>& texture) {
  if (texture && texture->refCount > 0) --texture->refCount;
}

void MyGLoaderCommom::onDisposed() {
  cancelRequest();
  gui::UILoader::onDisposed();
}
