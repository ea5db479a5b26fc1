/*
 * A load runs in two steps: Load clears the old figure and requests the shared package, OnShared
 * keeps that and requests the figure's own package, and OnFigure copies the first asset into the
 * scene and places it. Each load carries the generation number it started with, and both callbacks
 * compare it with the current one before touching the state. A mismatch sends the package to
 * DropStale, and that load's done is not called.
 */
#include "hud/portrait/AvatarFigureLoader.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "platform/core/Format.h"
#include "platform/engine/Engine.h"
#include "server/services/EncryptDefine.h"

using Vesk::Loader::ResourcesLoadManager;

namespace {

// A figure already being destroyed is not destroyed again, but the reference is cleared in either
// case.
void destroyFigure(core::WeakRef<engine::SceneObject>& figure) {
  if (engine::SceneObject* shown = figure.get(); shown && !shown->isDestroying()) shown->engine().destroy(*shown);
  figure.reset();
}

}  // namespace

AvatarFigureLoader::AvatarFigureLoader(Placement placement) : m_state(std::make_shared<State>()) {
  m_state->placement = placement;
}

AvatarFigureLoader::~AvatarFigureLoader() {
  // Loads still on their way find a newer generation: their packages are
  // unloaded on arrival, the shared one too, since no owner is left to keep it.
  ++m_state->generation;
  m_state->sharedWanted = false;
  m_state->figure.reset();
}

void AvatarFigureLoader::Load(const std::string& name, Done done) {
  // The figure goes before its package, because unload(true) also takes away the objects loaded
  // from it.
  destroyFigure(m_state->figure);
  if (m_state->assetBundle) {
    m_state->assetBundle->unload(true);
    m_state->assetBundle.reset();
  }
  // For example, tapping b1 and then b2 gives them numbers 1 and 2 on a new loader; when b1's
  // package arrives, 1 no longer equals 2 and it is dropped.
  const int generation = ++m_state->generation;
  m_state->sharedWanted = true;
  const std::string path = core::format("avatar/{0}.ab", name);
  std::shared_ptr<State> state = m_state;
  ResourcesLoadManager::Instance().LoadAssetBundle(
      SharedPackage, true, EncryptDefine::avatar,
      [state, generation, path, done = std::move(done)](std::shared_ptr<engine::ContentPackage> shared) mutable {
        OnShared(state, generation, path, std::move(shared), std::move(done));
      });
}

void AvatarFigureLoader::OnShared(const std::shared_ptr<State>& state, int generation, const std::string& path,
                                  std::shared_ptr<engine::ContentPackage> shared, Done done) {
  if (generation != state->generation) {
    DropStale(state, shared, true);
    return;
  }
  if (!shared) {
    if (done) done(nullptr);
    return;
  }
  // Stored before the second request goes out, so Unload(true) can close the shared package while
  // the figure is still on its way.
  state->dependenciesBundle = shared;
  ResourcesLoadManager::Instance().LoadAssetBundle(
      path, true, EncryptDefine::avatar,
      [state, generation, done = std::move(done)](std::shared_ptr<engine::ContentPackage> package) {
        OnFigure(state, generation, std::move(package), done);
      });
}

void AvatarFigureLoader::OnFigure(const std::shared_ptr<State>& state, int generation,
                                  std::shared_ptr<engine::ContentPackage> package, const Done& done) {
  if (generation != state->generation) {
    DropStale(state, package, false);
    return;
  }
  if (!package || package->assets().empty()) {
    if (done) done(nullptr);
    return;
  }
  // Recorded before the copy is made, so that if the copy fails the next Load or Unload still
  // closes the package.
  state->assetBundle = package;
  engine::SceneObject* figure = TemplateInstance::Instantiate(*package, package->assets().front().name);
  if (!figure) {
    if (done) done(nullptr);
    return;
  }
  const Placement& at = state->placement;
  engine::Transform& transform = figure->transform();
  transform.setLocalPosition(at.position);
  transform.setLocalScale(glm::vec3(at.scale));
  // glm builds the quaternion from Euler angles in radians, so a placement of 180 degrees is
  // converted to about 3.14 first.
  transform.setLocalRotation(glm::quat(glm::radians(at.rotationDegrees)));
  state->figure = figure;
  if (done) done(figure);
}

void AvatarFigureLoader::DropStale(const std::shared_ptr<State>& state,
                                   const std::shared_ptr<engine::ContentPackage>& package, bool shared) {
  // A late load may deliver the very package that is in use now; unloading it would take the shown
  // figure's assets away.
  if (!package || package == state->assetBundle || package == state->dependenciesBundle) return;
  // The shared package is the same for every figure: while the owner still
  // wants it, a newer load goes on with it.
  if (shared && state->sharedWanted) {
    state->dependenciesBundle = package;
    return;
  }
  package->unload(true);
}

void AvatarFigureLoader::Unload(bool clearDependencies) {
  ++m_state->generation;   // a load on its way would open what is closed here
  destroyFigure(m_state->figure);
  if (m_state->assetBundle) m_state->assetBundle->unload(true);
  m_state->assetBundle.reset();
  if (clearDependencies) {
    // A shared package still loading is then unloaded on arrival. Without clearDependencies it
    // stays open for the next Load.
    m_state->sharedWanted = false;
    if (m_state->dependenciesBundle) m_state->dependenciesBundle->unload(true);
    m_state->dependenciesBundle.reset();
  }
}
