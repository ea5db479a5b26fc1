/*
 * Fetches the bird package on start, builds the flock from it and then works out one shared time
 * step per frame. The loader's callback leads from onStart to OnLoaded, which reads the sound off
 * a probe and passes the package on to AddChild. `_roamers` lists the birds weakly, filled by
 * AddChild and emptied by RemoveChild and destroyBirds. Advance leaves its step in `_newDelta` and
 * `_updateCounter`.
 */
#include "world/flock/SimpleFlockController.h"

#include <algorithm>
#include <string>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "server/services/EncryptDefine.h"
#include "world/flock/SimpleFlockChild.h"

void SimpleFlockController::onStart() {
  _thisT = &transform();
  // A depth of -1 becomes the matching sphere value: by default `_positionSphereDepth` turns into
  // 25, while `_spawnSphereDepth` keeps its own 10. A clone taken after this carries the resolved
  // number, not -1.
  if (_positionSphereDepth == -1) _positionSphereDepth = _positionSphere;
  if (_spawnSphereDepth == -1) _spawnSphereDepth = _spawnSphere;
  _posBuffer = _thisT->position();
  core::WeakRef<SimpleFlockController> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      SimpleBirdNames::PackagePath(_childPrefabName), true, EncryptDefine::flock,
      [self](std::shared_ptr<engine::ContentPackage> package) {
        // The load can end after the controller has gone, hence the weak reference and the check
        // for one being destroyed.
        if (SimpleFlockController* controller = self.get(); controller && !controller->isDestroying())
          controller->OnLoaded(std::move(package));
      });
}

void SimpleFlockController::OnLoaded(std::shared_ptr<engine::ContentPackage> package) {
  // A null package and one without a template both end in the error below; past that check `asset`
  // is not null.
  const engine::ContentAsset* asset = package ? package->firstOfType(engine::ContentAssetType::Template) : nullptr;
  // The template is built once to find its sound; the birds are built from
  // the package again, as engine copies would leave the sound out.
  engine::SceneObject* probe = asset ? TemplateInstance::Instantiate(*package, asset->name) : nullptr;
  if (!probe) {
    core::Log::error(core::format("Load {0} Failed", SimpleBirdNames::Name(_childPrefabName)));
    return;
  }
  probe->setActive(false);
  std::shared_ptr<engine::AudioClip> clip;
  if (auto* source = probe->getComponentInChildren<engine::AudioSource>()) clip = source->clip();
  engine().destroy(*probe);
  m_package = package;
  if (clip && _sound) AddSound(clip);
  AddChild(_childAmount, *package, asset->name);
}

void SimpleFlockController::AddSound(std::shared_ptr<engine::AudioClip> clip) {
  auto* source = sceneObject().getComponent<engine::AudioSource>();
  if (!source) source = &sceneObject().addComponent<engine::AudioSource>();
  source->setClip(std::move(clip));
  source->setLoop(true);
  source->setVolume(static_cast<float>(_volume));
  source->play();
}

void SimpleFlockController::AddChild(int amount, const engine::ContentPackage& package, std::string_view templateName) {
  for (int i = 0; i < amount; ++i) {
    // Built before its bird object, so a failed copy leaves no empty bird behind; birds from
    // earlier rounds stay.
    engine::SceneObject* copy = TemplateInstance::Instantiate(package, templateName);
    if (!copy) {
      core::Log::error(core::format("Load {0} Failed", SimpleBirdNames::Name(_childPrefabName)));
      return;
    }
    engine::SceneObject& bird = engine().createObject("FlockChild" + std::to_string(i));
    bird.transform().setParent(&transform(), false);
    auto& child = bird.addComponent<SimpleFlockChild>();
    child._spawner = core::WeakRef<SimpleFlockController>(this);
    copy->transform().setParent(&bird.transform(), false);
    // Only the controller plays the flock's sound.
    if (auto* source = bird.getComponentInChildren<engine::AudioSource>()) engine().destroy(*source);
    _roamers.emplace_back(&child);
  }
}

// Takes birds from the end of the list. An entry whose bird is already gone still counts towards
// `amount`, and `_childAmount` keeps its value.
void SimpleFlockController::RemoveChild(int amount) {
  for (int i = 0; i < amount && !_roamers.empty(); ++i) {
    SimpleFlockChild* bird = _roamers.back().get();
    _roamers.pop_back();
    if (bird && !bird->sceneObject().isDestroying()) engine().destroy(bird->sceneObject());
  }
}

void SimpleFlockController::destroyBirds() {
  for (auto& ref : _roamers)
    if (SimpleFlockChild* bird = ref.get(); bird && !bird->sceneObject().isDestroying())
      engine().destroy(bird->sceneObject());
  // With the amount at 0, a package that arrives later builds no birds.
  _childAmount = 0;
  _roamers.clear();
}

void SimpleFlockController::onUpdate() { Advance(); }

void SimpleFlockController::Advance() {
  const int frame = engine::Time::frameCount();
  // The frame is marked only when a step is taken, so a call made before any bird is active does
  // not use up the frame.
  if (m_advancedFrame == frame || _activeChildren <= 0) return;
  m_advancedFrame = frame;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (_updateDivisor < 2) {
    _newDelta = dt;
  } else {
    // With a divisor of 3 and a steady 0.02 s frame the counter runs 1, 2, 0, 1 and `_newDelta` is
    // 0.06.
    _updateCounter = (_updateCounter + 1) % _updateDivisor;
    _newDelta = dt * static_cast<float>(_updateDivisor);
  }
}

// Copies the settings one by one, so a new setting needs a line here. Run-time state such as
// `_roamers` and `m_package` starts empty in the copy.
std::unique_ptr<engine::Component> SimpleFlockController::clone() const {
  auto copy = std::make_unique<SimpleFlockController>();
  copy->_childPrefabName = _childPrefabName;
  copy->_sound = _sound;
  copy->_volume = _volume;
  copy->_childAmount = _childAmount;
  copy->_spawnSphere = _spawnSphere;
  copy->_spawnSphereHeight = _spawnSphereHeight;
  copy->_spawnSphereDepth = _spawnSphereDepth;
  copy->_minSpeed = _minSpeed;
  copy->_maxSpeed = _maxSpeed;
  copy->_minScale = _minScale;
  copy->_maxScale = _maxScale;
  copy->_minDamping = _minDamping;
  copy->_maxDamping = _maxDamping;
  copy->_waypointDistance = _waypointDistance;
  copy->_animationFrequency = _animationFrequency;
  copy->_minAnimationSpeed = _minAnimationSpeed;
  copy->_maxAnimationSpeed = _maxAnimationSpeed;
  copy->_positionSphere = _positionSphere;
  copy->_positionSphereHeight = _positionSphereHeight;
  copy->_positionSphereDepth = _positionSphereDepth;
  copy->_updateDivisor = _updateDivisor;
  return copy;   // the birds are made by the copy's own load
}
