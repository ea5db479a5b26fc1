#pragma once
// A decorative flock of birds. A scene author puts one on an empty object
// and sets the bird kind, the count and the flight box; on its first frame
// the controller fetches that kind's package, builds the birds as its
// children and from then on hands them the time step of each frame. With
// `_updateDivisor` n >= 2 the birds step in n - 1 groups on separate
// frames, each moving n frame-times at once, so a big flock costs a
// fraction of its birds per frame. The template's sound plays once, from
// the controller, never from the birds.

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "world/flock/SimpleBirdName.h"

namespace engine {
class AudioClip;
class ContentPackage;
class SceneObject;
class Transform;
}  // namespace engine

class SimpleFlockChild;

class SimpleFlockController : public engine::Component {
 public:
  // Settings (scene content).
  SimpleBirdName _childPrefabName = SimpleBirdName::Crow;
  bool _sound = false;
  int _volume = 100;
  int _childAmount = 50;
  float _spawnSphere = 10;
  float _spawnSphereHeight = 5;
  float _spawnSphereDepth = 10;          // -1: as deep as _spawnSphere
  float _minSpeed = 6, _maxSpeed = 10;
  float _minScale = 0.7f, _maxScale = 1.3f;
  float _minDamping = 1, _maxDamping = 2;
  float _waypointDistance = 1;
  float _animationFrequency = 0.5f;
  float _minAnimationSpeed = 0.5f, _maxAnimationSpeed = 1.5f;
  float _positionSphere = 25, _positionSphereHeight = 25;
  float _positionSphereDepth = -1;       // -1: as deep as _positionSphere
  int _updateDivisor = 1;

  // Run-time state.
  std::vector<core::WeakRef<SimpleFlockChild>> _roamers;   // weak: a bird may be destroyed by others
  glm::vec3 _posBuffer{0.0f};
  float _newDelta = 0;
  int _updateCounter = 0;
  float _activeChildren = 0;
  engine::Transform* _thisT = nullptr;

  /// Builds `amount` birds ("FlockChild0", ...) from the package's template `templateName`, each silenced.
  void AddChild(int amount, const engine::ContentPackage& package, std::string_view templateName);
  /// Plays `clip` looping from the controller's own audio source (added when missing) at `_volume`.
  void AddSound(std::shared_ptr<engine::AudioClip> clip);
  /// Destroys the last `amount` birds (at most as many as there are).
  void RemoveChild(int amount);
  /// Destroys every bird; `_childAmount` becomes 0.
  void destroyBirds();

  /// The package's load handler: the birds and the sound, or "Load {0} Failed" without a template.
  void OnLoaded(std::shared_ptr<engine::ContentPackage> package);

  /// This frame's step for the birds (counter and time step), once per frame and only while birds fly.
  /// Birds call it too, so a bird that starts and steps before the controller's update sees this frame's step.
  void Advance();

  std::unique_ptr<engine::Component> clone() const override;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  std::shared_ptr<engine::ContentPackage> m_package;   // kept while the flock flies
  int m_advancedFrame = -1;                             // the frame Advance last stepped
};
