#pragma once
// Loads and shows a child's 3D figure, for the screens that let the child
// pick one (the profile form, the portrait chooser). A figure comes in two
// packages through the resource manager: the shared "avatar/toonkid.ab",
// then "avatar/{name}.ab", whose first asset is copied into the scene at
// the screen's placement.
//
// Only the newest load may show a figure. A newer load, Unload or the end
// of the loader's owner makes every load still on its way stale: when its
// package arrives it is unloaded with what was made from it and no figure
// appears, so two quick taps leave one figure and a screen that has closed
// leaves no package open. The state the callbacks need is shared with them
// rather than reached through the owner, which may be gone by then.

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/SceneObject.h"

class AvatarFigureLoader {
 public:
  struct Placement {
    glm::vec3 position{0.0f};
    float scale = 1.0f;
    glm::vec3 rotationDegrees{0.0f};
  };
  /// The newest load's end: the new figure, or nullptr when a package failed.
  using Done = std::function<void(engine::SceneObject* figure)>;

  static constexpr const char* SharedPackage = "avatar/toonkid.ab";

  explicit AvatarFigureLoader(Placement placement);
  ~AvatarFigureLoader();                               // loads on their way become stale
  AvatarFigureLoader(const AvatarFigureLoader&) = delete;
  AvatarFigureLoader& operator=(const AvatarFigureLoader&) = delete;

  void Load(const std::string& name, Done done);       // destroys the figure, unloads its package, loads the named one
  void Unload(bool clearDependencies);                 // the figure's package (and the shared one) with their objects

  core::WeakRef<engine::SceneObject>& figure() { return m_state->figure; }
  std::shared_ptr<engine::ContentPackage>& assetBundle() { return m_state->assetBundle; }
  std::shared_ptr<engine::ContentPackage>& dependenciesBundle() { return m_state->dependenciesBundle; }

 private:
  struct State {
    Placement placement;
    int generation = 0;                                // the number of the newest load
    bool sharedWanted = false;                         // from a Load until Unload(true) or the owner's end
    core::WeakRef<engine::SceneObject> figure;
    std::shared_ptr<engine::ContentPackage> assetBundle;
    std::shared_ptr<engine::ContentPackage> dependenciesBundle;
  };
  static void OnShared(const std::shared_ptr<State>& state, int generation, const std::string& path,
                       std::shared_ptr<engine::ContentPackage> shared, Done done);
  static void OnFigure(const std::shared_ptr<State>& state, int generation,
                       std::shared_ptr<engine::ContentPackage> package, const Done& done);
  static void DropStale(const std::shared_ptr<State>& state, const std::shared_ptr<engine::ContentPackage>& package,
                        bool shared);

  std::shared_ptr<State> m_state;
};
