#pragma once
// The base of every courseware element that owns one object of the 3D
// scene (props, fire light, the main camera, animals and humanoids): the
// pose written in the document, the content packages loaded for it, the
// box around it, its layer, a highlight, two pose tweens that behaviours
// drive, and direct manipulation for an editing front end ("canEdit").
// The timeline and the behaviours reach the scene object only through it.
//
// The concrete classes build the object: most of them through
// LoadFromPackage (the package of `url` through the resource manager, its
// first object template instantiated); the main camera builds its own.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "courseware/CoursewareElement.h"
#include "platform/core/Object.h"
#include "platform/engine/Bounds.h"
#include "platform/tween/Tween.h"

namespace engine {
class ContentPackage;
class SceneObject;
class Transform;
}  // namespace engine

struct JoyVo;

enum class HighlightMode : int { None = 0, Red = 1, Green = 2 };

/// Elements whose object's descendants can be looked up by name.
class IChildLookupElement {
 public:
  virtual ~IChildLookupElement() = default;
  virtual engine::Transform* FindChild(const std::string& name) const = 0;
};

class ObjectElement : public CoursewareElement, public IChildLookupElement {
 public:
  static constexpr float MinPitch = -45;
  static constexpr float MaxPitch = 60;

  explicit ObjectElement(std::string id);
  explicit ObjectElement(const nlohmann::json& item);   // the common keys, then "position", "rotation", "canEdit"
  ~ObjectElement() override;

  // CoursewareElement
  void Unload(bool async, CompleteCallback callback) override;
  void SetActive(bool active) override;   // the object's own flag, only when it differs

  // In slot order after CoursewareElement's.
  engine::Transform* FindChild(const std::string& name) const override;   // depth first under the object
  virtual std::string LayerName() const = 0;
  virtual HighlightMode GetHighlight() const { return Highlight; }
  virtual void SetHighlight(HighlightMode mode);
  virtual void RestoreLayer();                 // the whole object on LayerName()
  virtual void DisableEdit() { CanEdit = false; }
  virtual void SetPosition(glm::vec3 position);

  engine::SceneObject* GetSceneObject() const;
  void SetSceneObject(engine::SceneObject* object);
  engine::Transform* GetTransform() const;     // logs the missing object (naming `url`) and gives null
  const engine::Bounds& GetBounds() const { return Bounds; }
  void SetBounds(const engine::Bounds& bounds) { Bounds = bounds; }
  bool GetCanEdit() const { return CanEdit; }
  void SetCanEdit(bool canEdit) { CanEdit = canEdit; }

  void SetPose(glm::vec3 position, glm::quat rotation);   // world pose in one step
  void Raise(float dy);
  void Rotate(glm::vec3 axis, float degrees);                         // about an axis of the object's own frame
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);  // about a world axis through a world point
  void RotateByInput(float yawInput, float pitchInput, bool lockYaw);
  void JoystickTurn(const JoyVo& joy, glm::vec3 cameraEuler);
  /// Tweens to a pose; `callback` runs once, when the longer of the two tweens ends.
  void TweenPose(glm::quat rotation, glm::vec3 position, float moveSeconds, float rotateSeconds,
                 std::function<void()> callback = nullptr);
  void StopTweens();     // kills both without completion
  void PauseTweens();
  void ResumeTweens();

  void BringToFront();   // the whole object on "RenderFront"
  static void SetLayerRecursively(engine::SceneObject& object, const std::string& layerName);
  void ComputeBounds();
  void MoveToFirstScene();
  bool ContainsObject(const engine::SceneObject& object) const;   // itself, or an active descendant

  // Fields, in the order the element model lists them.
  core::WeakRef<engine::SceneObject> SceneObject;
  engine::Bounds Bounds;
  bool CanEdit = false;
  glm::vec3 Position{0.0f};
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};   // identity when the document has none
  tween::TweenPtr MoveTween;
  tween::TweenPtr RotateTween;
  ProgressCallback OnProgress;
  int FirstVisibleFrame = INT_MAX;
  std::vector<std::shared_ptr<engine::ContentPackage>> Packages;
  HighlightMode Highlight = HighlightMode::None;

 protected:
  /// The package's first object template built as the object, named `name`; the
  /// package joins Packages. Null (logged when the package had no usable
  /// template) when nothing could be built.
  engine::SceneObject* BuildFromPackage(std::shared_ptr<engine::ContentPackage> package);
  /// The package procedure: Loading; the package of `url` (scrambled when
  /// `scrambled`); on arrival its first object template becomes the object,
  /// named `name`, posed at Position/Rotation; Loaded or LoadFailed; then
  /// the completion callback. `withBoundsAndLayers` adds ComputeBounds and
  /// RestoreLayer before the pose (props).
  void LoadFromPackage(bool scrambled, bool withBoundsAndLayers, CompleteCallback onComplete,
                       ProgressCallback onUpdate);

 private:
  /// Builds the object from a delivered package (null: LoadFailed), then calls onComplete.
  void OnPackageArrived(std::shared_ptr<engine::ContentPackage> package, bool withBoundsAndLayers);

  int m_loadTicket = 0;   // counts loads and unloads, so a late package of an old load is dropped
};
