#pragma once
// The scene element (ElementType 2): a scene of a content package, loaded
// additively. Its "id" is also the scene's name inside the package. After
// the load the scene is the active one, its tagged "Floor", "Place" and
// "Screen" objects are on the layers of those names, its root objects
// hang under one object "Root" (RootHolder), which showing and hiding
// switch, and the screens of the loaded scenes carry a Video component.
// The timeline falls back to this element when no object element holds a
// scene object that was hit.
//
// A scene of that name already loaded (by another element, or by the app)
// completes at once without a download: the element uses the scene's
// "Root" (made there when there is none, with the scene's root objects
// moved under it) and does not own the scene, so its Unload leaves the
// scene loaded and gives it back as it was found: "Root" shown or hidden as
// before, and a "Root" made here, once the last element using it unloads,
// gone again with the roots back at the top of their scene, in order.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "courseware/CoursewareElement.h"
#include "courseware/elements/ObjectElement.h"
#include "platform/core/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

namespace engine {
class ContentPackage;
class SceneObject;
}  // namespace engine

namespace Tools {
class SimpleTask;
}

class SceneElement : public CoursewareElement, public IChildLookupElement {
 public:
  static constexpr float ActivationProgress = 0.899f;   // the load's progress from which it may activate

  explicit SceneElement(std::string id);
  explicit SceneElement(const nlohmann::json& item);
  ~SceneElement() override;

  int GetElementType() const override { return static_cast<int>(ElementType::Scene); }
  /// The package of `url` (scene flag), then its scene named `id`, added and
  /// made active; a package without that scene fails the load.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  /// Scene 0 becomes active when this scene is; the scene (when this element
  /// loaded it) unloads over the following frames, then the package.
  /// NotLoaded once done; the callback then, when async.
  void Unload(bool async, CompleteCallback onComplete) override;
  /// Shows or hides RootHolder, when that changes whether it is active in
  /// the hierarchy; showing makes the scene active first. Nothing without
  /// RootHolder (never loaded, failed, or unloaded).
  void SetActive(bool active) override;
  /// The first object of that name under RootHolder, depth first.
  engine::Transform* FindChild(const std::string& name) const override;

  bool OwnsScene() const { return m_ownsScene; }

  // Fields, in the order the element model lists them.
  engine::SceneId SceneHandle = 0;
  std::shared_ptr<engine::ContentPackage> Package;
  core::WeakRef<engine::SceneObject> RootHolder;

 private:
  void OnPackageArrived(std::shared_ptr<engine::ContentPackage> package);
  void OnSceneLoaded(engine::SceneId scene);
  void Complete(ElementState result);
  void UseLoadedScene(engine::SceneId scene);
  void GiveSceneBack();   // of a scene used, not owned: see the header comment
  static engine::Routine LoadScene(core::WeakRef<SceneElement> self, int ticket, std::shared_ptr<engine::SceneLoad> load,
                                   std::shared_ptr<engine::ContentPackage> package);
  static engine::Routine UnloadScene(core::WeakRef<SceneElement> self, int ticket, std::shared_ptr<engine::SceneUnload> unload,
                                     std::shared_ptr<engine::ContentPackage> package, bool async,
                                     CompleteCallback onComplete);

  bool m_ownsScene = false;
  bool m_rootWasActive = true;   // of a used scene's "Root", when this element took it
  int m_loadTicket = 0;   // counts loads and unloads, so late arrivals of an old one are dropped
  std::unique_ptr<Tools::SimpleTask> m_task;
};
