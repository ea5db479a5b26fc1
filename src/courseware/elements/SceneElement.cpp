#include "courseware/elements/SceneElement.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/tasks/SimpleTask.h"
#include "framework/utils/SceneObjectExtension.h"
#include "framework/utils/TagDefine.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/EncryptDefine.h"
#include "world/Video.h"
#include "world/flock/FlockComponents.h"
#include "world/weather/WeatherComponents.h"

namespace {

constexpr const char* kRootName = "Root";

// The "Root" a scene element made in a scene that somebody else loaded. It
// keeps the scene's own roots and counts the elements using it, so that the
// last of them puts the roots back at the top of their scene, in order.
class BorrowedRoot : public engine::Component {
 public:
  std::vector<core::WeakRef<engine::SceneObject>> roots;
  int users = 0;
};

bool isSceneTag(const std::string& tag) {
  return tag == TagDefine::TAG_FLOOR || tag == TagDefine::TAG_PLACE || tag == TagDefine::TAG_SCREEN;
}

// The object and all its descendants, depth first.
void layersByTag(engine::SceneObject& object) {
  if (object.isDestroying()) return;
  if (isSceneTag(object.tag())) object.setLayer(engine::Layers::nameToLayer(object.tag()));
  for (engine::Transform* child : object.transform().children()) layersByTag(child->sceneObject());
}

void screensOf(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
  if (object.isDestroying() || !object.activeInHierarchy()) return;
  if (object.tag() == TagDefine::TAG_SCREEN) out.push_back(&object);
  for (engine::Transform* child : object.transform().children()) screensOf(child->sceneObject(), out);
}

// Every active screen of the loaded scenes gets its video component once.
void addVideoToScreens(engine::Engine& engine) {
  std::vector<engine::SceneObject*> screens;
  for (const auto& scene : engine.scenes().loadedScenes())
    for (engine::SceneObject* root : engine.rootObjects(scene.id)) screensOf(*root, screens);
  for (engine::SceneObject* screen : screens) SceneObjectExtension::GetOrAddComponent<Video>(*screen);
}

}  // namespace

SceneElement::SceneElement(std::string id) : CoursewareElement(std::move(id)) {}

SceneElement::SceneElement(const nlohmann::json& item) : CoursewareElement(item) {}

// The routines hold weak handles and run on: a scene load still in flight
// must finish (and its scene go again), or it would hold back later loads.
SceneElement::~SceneElement() = default;

void SceneElement::Complete(ElementState result) {
  state = result;
  // A copy: the callback may end this element's owner.
  CompleteCallback callback = onComplete;
  if (callback) callback(*this);
}

void SceneElement::Load(int, CompleteCallback complete, ProgressCallback onUpdate) {
  // Scene descriptions may carry the wet-ground and weather components, and bird flocks.
  WeatherComponents::Register();
  FlockComponents::Register();
  onComplete = std::move(complete);
  state = ElementState::Loading;
  const int ticket = ++m_loadTicket;
  engine::Engine& engine = engine::Engine::current();
  if (engine::SceneId loaded = engine.scenes().sceneByName(id)) {
    UseLoadedScene(loaded);
    Complete(ElementState::Loaded);
    return;
  }
  core::WeakRef<SceneElement> self(this);
  Vesk::Loader::ResourcesLoadManager::Instance().LoadAssetBundle(
      url, true, EncryptDefine::scene,
      [self, ticket](std::shared_ptr<engine::ContentPackage> package) {
        SceneElement* element = self.get();
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        element->OnPackageArrived(std::move(package));
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

void SceneElement::UseLoadedScene(engine::SceneId scene) {
  // Somebody else's scene: used, never unloaded by this element.
  SceneHandle = scene;
  m_ownsScene = false;
  engine::Engine& engine = engine::Engine::current();
  std::vector<engine::SceneObject*> roots = engine.rootObjects(scene);
  for (engine::SceneObject* root : roots)
    if (root->name() == kRootName) {
      RootHolder = root;
      m_rootWasActive = root->activeSelf();
      if (auto* borrowed = root->getComponent<BorrowedRoot>()) ++borrowed->users;
      return;
    }
  engine::SceneObject& holder = engine.createObject(kRootName);
  engine.moveObjectToScene(holder, scene);
  auto& borrowed = holder.addComponent<BorrowedRoot>();
  borrowed.users = 1;
  // The scene's objects go under the new holder, so that showing, hiding
  // and FindChild reach the whole scene, as for a scene loaded here.
  for (engine::SceneObject* root : roots) {
    borrowed.roots.emplace_back(root);
    root->transform().setParent(&holder.transform(), true);
  }
  RootHolder = &holder;
  m_rootWasActive = true;
}

void SceneElement::GiveSceneBack() {
  engine::SceneObject* root = RootHolder.get();
  if (!root || root->isDestroying()) return;
  // Shown or hidden as it was found: the lesson may have hidden it.
  root->setActive(m_rootWasActive);
  auto* borrowed = root->getComponent<BorrowedRoot>();
  if (!borrowed || --borrowed->users > 0) return;
  for (const auto& weak : borrowed->roots)
    if (engine::SceneObject* object = weak.get();
        object && !object->isDestroying() && object->transform().parent() == &root->transform())
      object->transform().setParent(nullptr, true);
  root->engine().destroy(*root);
}

void SceneElement::OnPackageArrived(std::shared_ptr<engine::ContentPackage> package) {
  if (!package) {
    Complete(ElementState::LoadFailed);
    return;
  }
  const engine::ContentAsset* asset = package->find(id);
  if (!asset || asset->type != engine::ContentAssetType::Scene) {
    // Nothing would ever finish loading a scene the package does not hold.
    core::Log::error(core::format("{0} holds no scene named {1}", url, id));
    package->unload(true);
    Complete(ElementState::LoadFailed);
    return;
  }
  Package = package;
  m_ownsScene = true;
  std::weak_ptr<engine::ContentPackage> weakPackage = package;
  const std::string sceneName = id;
  auto load = engine::Engine::current().scenes().loadSceneAdditiveAsync(
      id,
      [weakPackage, sceneName] {
        std::shared_ptr<engine::ContentPackage> from = weakPackage.lock();
        if (!from || !TemplateInstance::InstantiateScene(*from, sceneName)) {
          std::string reason = "the scene description ";
          reason += sceneName;
          reason += " cannot be built";
          throw std::runtime_error(reason);
        }
      },
      false);
  m_task = std::make_unique<Tools::SimpleTask>(
      LoadScene(core::WeakRef<SceneElement>(this), m_loadTicket, load, std::move(package)), true);
}

engine::Routine SceneElement::LoadScene(core::WeakRef<SceneElement> self, int ticket,
                                        std::shared_ptr<engine::SceneLoad> load,
                                        std::shared_ptr<engine::ContentPackage> package) {
  while (!load->isDone()) {
    if (!self) break;
    if (load->progress() >= ActivationProgress) load->allowSceneActivation(true);
    co_await engine::nextFrame();
  }
  // The load may finish after the element went, or after it was unloaded:
  // a scene nobody holds any more is unloaded again, and then its package,
  // which the scene's builder still needed.
  SceneElement* element = self.get();
  const bool current = element && element->m_loadTicket == ticket && element->state == ElementState::Loading;
  if (!current) {
    if (!load->isDone()) load->allowSceneActivation(true);
    while (!load->isDone()) co_await engine::nextFrame();
    if (!load->failed()) {
      auto unload = engine::Engine::current().scenes().unloadSceneAsync(load->scene());
      while (!unload->isDone()) co_await engine::nextFrame();
    }
    package->unload(true);
    co_return;
  }
  if (load->failed()) {
    if (element->Package) element->Package->unload(true);
    element->Package.reset();
    element->Complete(ElementState::LoadFailed);
    co_return;
  }
  element->OnSceneLoaded(load->scene());
}

void SceneElement::OnSceneLoaded(engine::SceneId scene) {
  engine::Engine& engine = engine::Engine::current();
  SceneHandle = scene;
  engine.scenes().setActiveScene(scene);
  state = ElementState::Loaded;
  std::vector<engine::SceneObject*> roots = engine.rootObjects(scene);
  engine::SceneObject& holder = engine.createObject(kRootName);
  RootHolder = &holder;
  for (engine::SceneObject* root : roots) {
    layersByTag(*root);
    root->transform().setParent(&holder.transform(), true);
  }
  addVideoToScreens(engine);
  Complete(ElementState::Loaded);
}

void SceneElement::Unload(bool async, CompleteCallback complete) {
  // A scene still on its way is taken back by its load routine when it
  // arrives; the package stays open until then, for the scene's builder.
  const bool sceneInFlight = state == ElementState::Loading && Package && SceneHandle == 0;
  const int ticket = ++m_loadTicket;
  state = ElementState::Unloading;
  if (!m_ownsScene) GiveSceneBack();
  RootHolder.reset();
  engine::Engine& engine = engine::Engine::current();
  engine::SceneManager& scenes = engine.scenes();
  if (SceneHandle != 0 && scenes.activeScene() == SceneHandle) scenes.setActiveScene(scenes.sceneAt(0));
  if (m_ownsScene && scenes.isLoaded(SceneHandle)) {
    auto unload = scenes.unloadSceneAsync(SceneHandle);
    m_task = std::make_unique<Tools::SimpleTask>(
        UnloadScene(core::WeakRef<SceneElement>(this), ticket, unload, Package, async, std::move(complete)), true);
    return;
  }
  // A scene this element did not load stays.
  if (Package && !sceneInFlight) Package->unload(true);
  Package.reset();
  SceneHandle = 0;
  m_ownsScene = false;
  state = ElementState::NotLoaded;
  if (async && complete) complete(*this);
}

engine::Routine SceneElement::UnloadScene(core::WeakRef<SceneElement> self, int ticket,
                                          std::shared_ptr<engine::SceneUnload> unload,
                                          std::shared_ptr<engine::ContentPackage> package, bool async,
                                          CompleteCallback complete) {
  while (!unload->isDone()) co_await engine::nextFrame();
  SceneElement* element = self.get();
  // An element discarded meanwhile (its timeline went) leaves the package to this routine.
  if (!element) {
    if (package) package->unload(true);
    co_return;
  }
  if (element->m_loadTicket != ticket) co_return;
  if (element->Package) element->Package->unload(true);
  element->Package.reset();
  element->SceneHandle = 0;
  element->m_ownsScene = false;
  // NotLoaded also without async: a sync unload must not leave the element
  // Unloading for ever.
  element->state = ElementState::NotLoaded;
  if (async && complete) complete(*element);
}

void SceneElement::SetActive(bool active) {
  engine::SceneObject* root = RootHolder.get();
  if (!root || root->isDestroying()) return;
  if (root->activeInHierarchy() == active) return;
  if (active) engine::Engine::current().scenes().setActiveScene(SceneHandle);
  root->setActive(active);
}

engine::Transform* SceneElement::FindChild(const std::string& childName) const {
  engine::SceneObject* root = RootHolder.get();
  if (!root || root->isDestroying()) return nullptr;
  return SceneObjectExtension::FindRecursively(root->transform(), childName);
}
