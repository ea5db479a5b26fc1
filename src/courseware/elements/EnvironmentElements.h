#pragma once
// The sky, weather and fireworks of a courseware scene (ElementTypes 10,
// 11, 13). Each loads one content package of `url` through the resource
// manager (save on, scrambled by its kind's flag) and shows or hides what
// it built when the timeline or the visibility behaviours call SetActive.
//
// Sky and fireworks come back by themselves: shown after an unload (or
// before any load), they load their package again and rebuild. When that
// package does not arrive, the error is logged and nothing else changes.

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "courseware/CoursewareElement.h"
#include "platform/core/Object.h"

namespace engine {
class ContentPackage;
class SceneObject;
struct Material;
}  // namespace engine

class WeatherBase;

/// The sky (10): the first material of its package, made the scene's sky
/// (with a white, flat ambient light) when shown. Hiding keeps the sky.
class SkyboxElement : public CoursewareElement {
 public:
  SkyboxElement(std::string id, std::string url);
  explicit SkyboxElement(const nlohmann::json& item);

  int GetElementType() const override { return static_cast<int>(ElementType::Skybox); }
  /// The package and its first material; loading does not change the sky.
  /// A package without a material fails the load.
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  /// The scene has no sky; the package goes with its objects.
  void Unload(bool async, CompleteCallback onComplete) override;
  /// Shown: applies the sky (loading the package again first when the
  /// material is gone). Hidden: nothing.
  void SetActive(bool active) override;

  std::shared_ptr<engine::Material> SkyMaterial;
  std::shared_ptr<engine::ContentPackage> Package;

 private:
  void Apply();
  void Reload();

  int m_loadTicket = 0;
  bool m_reloading = false;
};

/// The weather (11): the first object template of its package, hidden
/// until shown; showing enables its WeatherBase on the main camera, hiding
/// disables it, each only when the shown state changes. A template without
/// a WeatherBase still loads (logged): then showing and hiding only switch
/// the object.
class WeatherElement : public CoursewareElement {
 public:
  explicit WeatherElement(std::string id);
  explicit WeatherElement(const nlohmann::json& item);
  ~WeatherElement() override;

  int GetElementType() const override { return static_cast<int>(ElementType::Weather); }
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  void Unload(bool async, CompleteCallback onComplete) override;
  /// Nothing without an Instance (never loaded, failed, or unloaded).
  void SetActive(bool active) override;

  std::shared_ptr<engine::ContentPackage> Package;
  core::WeakRef<WeatherBase> Effect;
  core::WeakRef<engine::SceneObject> Instance;

 private:
  int m_loadTicket = 0;
};

/// The fireworks (13): the first object template of its package, built at
/// the document's "position" and "rotation" in the first loaded scene.
class FireworksElement : public CoursewareElement {
 public:
  explicit FireworksElement(std::string id);
  explicit FireworksElement(const nlohmann::json& item);   // "position", "rotation"
  ~FireworksElement() override;

  int GetElementType() const override { return static_cast<int>(ElementType::Fireworks); }
  void Load(int frame, CompleteCallback onComplete, ProgressCallback onUpdate) override;
  void Unload(bool async, CompleteCallback onComplete) override;
  /// Shown without an Instance: loads the package again and rebuilds at the
  /// document pose. Otherwise shows or hides the Instance.
  void SetActive(bool active) override;

  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  core::WeakRef<engine::SceneObject> Instance;
  std::shared_ptr<engine::ContentPackage> Package;

 private:
  /// The instance from the package's first template at the pose, in scene 0; false when none can be built.
  bool Build(const std::shared_ptr<engine::ContentPackage>& package);
  void Reload();

  int m_loadTicket = 0;
  bool m_reloading = false;
};
