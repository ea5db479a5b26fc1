/*
 * Switches scenes along two roads that share the loading panel. SwitchScene runs a coroutine that
 * holds activation back and reports progress itself, while SwitchSceneAsync stores a load that
 * onUpdate polls and answers through a pending result. Both call takeOver first, so a new switch
 * ends the bookkeeping of the one before it.
 */
#include "world/SceneMgr.h"

#include <string>

#include "framework/ui/Eloading.h"
#include "framework/ui/LoadingManager.h"
#include "platform/engine/Engine.h"

void SceneMgr::onAwake() {
  MonoSingletionName = "SceneMgr";
  sceneObject().setName("SceneMgr");
  sceneObject().setSurvivesSceneLoads(true);
}

void SceneMgr::SwitchScene(SceneName scene, LoadingPanelShowMode mode) {
  // Must come before the mode is overwritten, because takeOver reads the old mode to decide
  // whether the old panel needs hiding.
  takeOver(mode != LoadingPanelShowMode::None);
  loadingPanelShowMode = mode;
  switches.push_back({scene, mode});
  if (mode != LoadingPanelShowMode::None) SetloadingProgress(1);
  m_routine = std::make_unique<Tools::SimpleTask>(LoadSceneAsync(core::WeakRef<SceneMgr>(this), scene), true);
}

engine::Routine SceneMgr::LoadSceneAsync(core::WeakRef<SceneMgr> self, SceneName scene) {
  const std::string name = sceneNameText(scene);
  float progress = 0;
  // Held back: the routine lets it activate once the load waits at 0.9.
  const std::shared_ptr<engine::SceneLoad> load = engine::Engine::current().scenes().loadSceneAsync(name, false);
  for (;;) {
    // The manager is looked up again after every suspension, since it may have been destroyed
    // between frames.
    SceneMgr* mgr = self.get();
    if (!mgr) co_return;
    if (load->isDone()) {
      if (mgr->loadingPanelShowMode == LoadingPanelShowMode::BeginWithEnd) LoadingManager::Instance().hide();
      engine::Engine::current().scenes().setActiveScene(name);
      co_return;
    }
    // A load waiting for activation counts as complete: 0.45 shows 45, while 0.9 becomes 1.0,
    // shows 100 and lets the scene activate.
    progress = load->progress() < engine::SceneLoad::ActivationProgress ? load->progress() : 1.0f;
    mgr->SetloadingProgress(static_cast<int>(progress * 100.0f));
    if (progress >= engine::SceneLoad::ActivationProgress) load->allowSceneActivation(true);
    co_await engine::nextFrame();
  }
}

std::shared_ptr<core::Pending<bool>> SceneMgr::SwitchSceneAsync(SceneName scene) {
  takeOver(true);
  tcs = core::Pending<bool>::create();
  asyncOperation = engine::Engine::current().scenes().loadSceneAsync(sceneNameText(scene), true);
  return tcs;
}

void SceneMgr::SetloadingProgress(int percentage) {
  // This mode check covers the SwitchScene road only; onUpdate calls the panel directly, so
  // SwitchSceneAsync shows it whatever mode was last set.
  if (loadingPanelShowMode == LoadingPanelShowMode::None) return;
  LoadingManager::Instance().show(Eloading::SceneLoading, static_cast<float>(percentage));
}

void SceneMgr::onUpdate() {
  if (!asyncOperation) return;
  if (!asyncOperation->isDone()) {
    LoadingManager::Instance().show(Eloading::SceneLoading, asyncOperation->progress() * 100.0f);
    return;
  }
  const bool loaded = !asyncOperation->failed();
  // Dropped before the result is reported, so the next frame does not finish the same load twice.
  // The outcome was read one line earlier because the pointer is empty from here on.
  asyncOperation.reset();
  if (loaded) LoadingManager::Instance().show(Eloading::SceneLoading, 100);
  LoadingManager::Instance().hide();
  if (tcs) tcs->complete(loaded);
}

void SceneMgr::takeOver(bool showsPanel) {
  // A panel that the overtaken switch would have hidden itself is hidden
  // here, unless the new switch goes on showing it.
  bool ownsPanel = false;
  if (m_routine) {
    if (!m_routine->handle().isDone()) {
      m_routine->StopRoutine();
      ownsPanel = loadingPanelShowMode == LoadingPanelShowMode::BeginWithEnd;
    }
    m_routine.reset();
  }
  if (tcs && !tcs->isDone()) {
    // Whoever waits on the overtaken switch gets false rather than waiting forever.
    tcs->complete(false);
    ownsPanel = true;
  }
  asyncOperation.reset();
  // With a new switch that shows the panel, hiding is skipped and the panel stays up across the
  // change.
  if (ownsPanel && !showsPanel) LoadingManager::Instance().hide();
}
