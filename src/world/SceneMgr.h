#pragma once
// Every change of scene goes through here. Two ways:
//   SwitchScene       fire and forget, with a mode for the loading panel:
//                     the panel (unless None) is put up at 1 %, which the
//                     first step at once replaces by the engine's progress;
//                     that follows each frame (0 to 89 %), then 100 % once
//                     the load waits at 0.9, when the scene is let activate;
//                     BeginWithEnd hides it when the switch finds the scene
//                     loaded, BeginWithoutEnd leaves it up at 100 %.
//   SwitchSceneAsync  the awaitable switch: the panel follows the load's
//                     progress every frame whatever any mode says; once the
//                     scene is active it shows 100 %, is hidden, and the
//                     result completes with true (false when the load failed).
// One switch at a time: a new switch of either kind takes over from a
// running one, whose load the engine drops; a running fire-and-forget
// routine is stopped where it stands and a pending awaitable result
// completes with false. The panel goes on with a new switch that shows one;
// a new switch without a panel hides a panel that the overtaken switch
// would have hidden itself.
// A scene component on the object "SceneMgr", which survives scene loads.
// Main thread only.

#include <memory>
#include <vector>

#include "framework/singleton/MonoSingletion.h"
#include "framework/tasks/SimpleTask.h"
#include "platform/core/Pending.h"
#include "platform/engine/SceneManager.h"
#include "world/LoadingPanelShowMode.h"
#include "world/SceneName.h"

class SceneMgr : public MonoSingletion<SceneMgr> {
 public:
  struct Switch {
    SceneName scene;
    LoadingPanelShowMode mode;
    bool operator==(const Switch&) const = default;
  };

  /// Starts replacing the scene by `scene`; returns at once, the switch runs over the next frames.
  void SwitchScene(SceneName scene, LoadingPanelShowMode mode);
  /// Loads `scene` with activation allowed; the result completes with true once it is active.
  std::shared_ptr<core::Pending<bool>> SwitchSceneAsync(SceneName scene);
  /// Shows the scene-loading panel at `percentage`, unless the running switch's mode is None.
  void SetloadingProgress(int percentage);

  LoadingPanelShowMode loadingPanelShowMode = LoadingPanelShowMode::None;   // of the running fire-and-forget switch
  std::shared_ptr<core::Pending<bool>> tcs;                // of the running awaitable switch
  std::shared_ptr<engine::SceneLoad> asyncOperation;       // of the running awaitable switch; null otherwise
  std::vector<Switch> switches;                            // every fire-and-forget switch asked for, in order

 protected:
  void onAwake() override;
  void onUpdate() override;

 private:
  static engine::Routine LoadSceneAsync(core::WeakRef<SceneMgr> self, SceneName scene);   // the fire-and-forget switch
  void takeOver(bool showsPanel);                          // ends whatever switch runs now

  std::unique_ptr<Tools::SimpleTask> m_routine;            // the running fire-and-forget switch
};
