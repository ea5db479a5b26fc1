/*
 * Builds the loading panel on demand, refreshes its texts and takes it down. show creates a panel
 * only when none is alive, so repeated calls report progress on the same one. hide leads to Close,
 * at once or after the reversed transition completes. The panel is held weakly and may be disposed
 * elsewhere between calls.
 */
#include "framework/ui/LoadingManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/ui/UIManager.h"
#include "framework/utils/ClampedCast.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UILoader.h"
#include "platform/gui/UIPackage.h"

const char* eloadingName(Eloading kind) {
  switch (kind) {
    case Eloading::none: return "none";
    case Eloading::apkDownload: return "apkDownload";
    case Eloading::loading: return "loading";
    case Eloading::NeverEndLoading: return "NeverEndLoading";
    case Eloading::Startup: return "Startup";
    case Eloading::SceneLoading: return "SceneLoading";
    case Eloading::DisableScreen: return "DisableScreen";
  }
  return "none";
}

void LoadingManager::show(Eloading eloading, float _progress, float netSpeed, float _width, float _height) {
  gui::UIComponent* panel = m_loadingCom.get();
  if (!panel || panel->isDisposed()) {
    // The speed average belongs to one panel, so the sum and its samples are emptied together.
    Size = 0;
    sizeQueue.clear();
    const std::string name = eloadingName(eloading);
    panel = dynamic_cast<gui::UIComponent*>(gui::UIPackage::createObject("ViewCom", name));
    if (!panel) {
      core::Log::error("[LoadingManager] no loading panel '" + name + "' in package ViewCom");
      return;
    }
    // The picture is optional: without a texture, or without a loader named "background", the
    // panel stays as built.
    if (auto picture = engine::Resources::loadTexture("Backgound/" + name))
      if (auto* background = dynamic_cast<gui::UILoader*>(panel->getChild("background")))
        background->setTexture(gui::Texture::of(std::move(picture)));
    UIManager::Instance().add(panel, EUIDepth::top);
    transition = panel->getTransition("Ani");
    m_loadingCom = panel;
  }
  // Both sizes must be non-zero; a width alone still gives full screen.
  if (_width != 0 && _height != 0)
    panel->setSize(_width, _height);
  else
    panel->makeFullScreen();

  // Exactly -1 leaves the text alone; other negatives show 0%, and fractions are dropped, so 45.9
  // reads "45%".
  if (_progress != -1)
    if (auto* text = dynamic_cast<gui::UIText*>(panel->getChild("ProgressTxt")))
      text->setText(std::to_string(ClampedCast<long long>(std::floor(std::max(_progress, 0.0f)))) + "%");

  if (netSpeed > -1) {
    // Size is the running sum of sizeQueue, so the oldest sample leaves both before a new one
    // enters. Samples 2 and 4 give "3.00MB/S".
    if (static_cast<int>(sizeQueue.size()) >= MAX_SIZE_COUNT) {
      Size -= sizeQueue.front();
      sizeQueue.pop_front();
    }
    sizeQueue.push_back(netSpeed);
    Size += netSpeed;
    if (auto* text = dynamic_cast<gui::UIText*>(panel->getChild("NetSpeed"))) {
      char mean[64];
      std::snprintf(mean, sizeof mean, "%.2f", Size / static_cast<float>(sizeQueue.size()));
      text->setText(std::string(mean) + "MB/S");
    }
  }
}

void LoadingManager::hide() {
  gui::UIComponent* panel = m_loadingCom.get();
  if (!panel || panel->isDisposed()) return;
  if (transition) {
    core::WeakRef<gui::UIComponent> shown(panel);
    transition->playReverse([shown] {
      // Close only the panel this hide was for.
      LoadingManager& manager = LoadingManager::Instance();
      if (manager.m_loadingCom == shown) manager.Close();
    });
    return;
  }
  Close();
}

// The transition came from the panel, so its pointer is dropped too. With no panel, only the
// fields are cleared.
void LoadingManager::Close() {
  if (gui::UIComponent* panel = m_loadingCom.get()) {
    UIManager::Instance().remove(panel);
    panel->dispose();
  }
  m_loadingCom.reset();
  transition = nullptr;
}
