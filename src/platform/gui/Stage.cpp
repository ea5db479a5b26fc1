#include "platform/gui/Stage.h"

#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"

namespace gui {
namespace {

core::WeakRef<engine::Camera> g_camera;
core::WeakRef<engine::AudioSource> g_audio;
bool g_resetRegistered = false;

void registerReset() {
  core::registerResetOnce(g_resetRegistered, [] {
    g_camera.reset();
    g_audio.reset();
  });
}

}  // namespace

engine::Camera& StageCamera::main() {
  registerReset();
  if (engine::Camera* camera = g_camera.get(); camera && !camera->isDestroying()) return *camera;
  engine::SceneObject& object = engine::createObject(ObjectName);
  engine::Camera& camera = object.addComponent<engine::Camera>();
  // It draws the UI only: scene objects are never seen through it.
  camera.setCullingMask(engine::Layers::maskOf(engine::Layers::nameToLayer("UI")));
  // It draws over the scene's cameras (a higher depth), so it must not clear
  // their picture: the UI itself is drawn on top by the UI renderer.
  camera.setClearFlags(engine::CameraClearFlags::DepthOnly);
  g_camera = &camera;
  return camera;
}

engine::Camera* StageCamera::existing() {
  engine::Camera* camera = g_camera.get();
  return camera && !camera->isDestroying() ? camera : nullptr;
}

void Stage::playOneShotSound(std::shared_ptr<engine::AudioClip> clip, float volumeScale) {
  if (!clip) return;
  registerReset();
  engine::AudioSource* source = g_audio.get();
  if (!source || source->isDestroying()) {
    engine::SceneObject& object = engine::createObject(ObjectName);
    object.setSurvivesSceneLoads(true);
    source = &object.addComponent<engine::AudioSource>();
    g_audio = source;
  }
  source->playOneShot(std::move(clip), volumeScale);
}

engine::AudioSource* Stage::audioSource() {
  engine::AudioSource* source = g_audio.get();
  return source && !source->isDestroying() ? source : nullptr;
}

}  // namespace gui
