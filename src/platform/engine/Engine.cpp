#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/TypeName.h"
#include "platform/core/WorkerThreads.h"
#include "platform/engine/Physics.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

void logEscaped(const std::string& what, const char* detail) {
  core::Log::error(core::format("[Engine] {0} failed: {1}", what, detail));
}

}  // namespace

Engine::Engine(EngineOptions options) : m_options(options), m_started(std::chrono::steady_clock::now()) {
  if (g_current) throw std::logic_error("an engine already exists");
  m_clock.targetFrameRate = options.targetFrameRate;
  g_current = this;
}

Engine::~Engine() {
  // Transfers in flight give up instead of running to their time-out.
  core::WorkerThreads::instance().requestStop();
  core::WorkerThreads::instance().joinAll();
  core::Dispatcher::main().clear();
  m_routines.clear();
  destroyEverything();
  core::Statics::resetAll();
  m_routines.clear();
  core::Dispatcher::main().clear();
  g_current = nullptr;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine exists");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

double Engine::realtimeSinceStartup() const {
  if (!m_options.realClock) return m_clock.simulatedRealtime;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
}

template <class Hook>
void Engine::callHook(Component& c, const char* what, Hook hook) {
  try {
    hook();
  } catch (const std::exception& e) {
    logEscaped(core::format("{0} of {1}", what, core::dynamicTypeName(c)), e.what());
  } catch (...) {
    logEscaped(core::format("{0} of {1}", what, core::dynamicTypeName(c)), "unknown error");
  }
}

void Engine::frame(double realDelta) {
  m_inFrame = true;
  m_clock.advance(realDelta);
  runDispatcherJobs();
  m_input.beginFrame();
  m_screen.beginFrame();
  runServices(&FrameService::beginFrame, "beginFrame");
  runFixedSteps();
  runUpdates();
  m_routines.pass();
  runLateUpdates();
  runServices(&FrameService::tick, "tick");
  m_routines.endOfFramePass();
  runTimedDestruction();
  flushDestruction();
  runServices(&FrameService::endOfFrame, "endOfFrame");
  m_scenes.processPending([this] { clearSceneForLoad(); }, [this](SceneId scene) { destroySceneObjects(scene); });
  m_inFrame = false;
}

void Engine::addFrameService(FrameService& service) {
  if (std::find(m_services.begin(), m_services.end(), &service) == m_services.end()) m_services.push_back(&service);
}

void Engine::removeFrameService(FrameService& service) { std::erase(m_services, &service); }

void Engine::runServices(void (FrameService::*phase)(), const char* what) {
  // A service may unregister while the phase runs: walk a copy, skip the gone.
  std::vector<FrameService*> services = m_services;
  for (FrameService* s : services) {
    if (std::find(m_services.begin(), m_services.end(), s) == m_services.end()) continue;
    try {
      (s->*phase)();
    } catch (const std::exception& e) {
      logEscaped(core::format("{0} of {1}", what, core::dynamicTypeName(*s)), e.what());
    } catch (...) {
      logEscaped(core::format("{0} of {1}", what, core::dynamicTypeName(*s)), "unknown error");
    }
  }
}

void Engine::step() { frame(m_options.simulatedStep); }

void Engine::runFrames(int count) {
  for (int i = 0; i < count; ++i) step();
}

bool Engine::runUntil(const std::function<bool()>& condition, int maxFrames, std::chrono::milliseconds realTimeout) {
  auto& dispatcher = core::Dispatcher::main();
  const auto deadline = std::chrono::steady_clock::now() + realTimeout;
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    auto seen = dispatcher.activity();
    if (dispatcher.outstandingWork() > 0 && !dispatcher.hasQueued()) {
      if (!dispatcher.waitForActivity(seen, deadline)) return condition();
    }
    step();
  }
  return condition();
}

void Engine::runDispatcherJobs() {
  for (auto& job : core::Dispatcher::main().takeQueued()) {
    try {
      job();
    } catch (const std::exception& e) {
      logEscaped("dispatcher job", e.what());
    } catch (...) {
      logEscaped("dispatcher job", "unknown error");
    }
  }
}

void Engine::runUpdates() {
  // m_enabledNotified is the component's active-and-enabled state, kept
  // current on every change, so the loop reads no other object.
  const std::size_t count = m_updaters.size();
  bool pruned = false;
  // A hook may free components at once (destroyImmediate): their slots are
  // set to null, so indices stay valid; a slot is read again after a hook.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = m_updaters[i];
    if (!c || !c->m_enabledNotified || c->m_destroying) continue;
    if (!c->m_started) {
      c->m_started = true;
      callHook(*c, "start", [c] { c->onStart(); });
      if (m_updaters[i] != c || !c->m_enabledNotified || c->m_destroying) continue;
    }
    callHook(*c, "update", [c] { c->onUpdate(); });
    if (m_updaters[i] == c) pruned |= !c->m_hasUpdate;
  }
  if (pruned || m_freedUpdaters) {
    std::erase_if(m_updaters, [](Component* c) { return !c || !c->m_hasUpdate; });
    std::erase(m_lateUpdaters, nullptr);
    m_freedUpdaters = false;
  }
}

void Engine::runLateUpdates() {
  const std::size_t count = m_lateUpdaters.size();
  bool pruned = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = m_lateUpdaters[i];
    if (!c || !c->m_started || !c->m_enabledNotified || c->m_destroying) continue;
    callHook(*c, "lateUpdate", [c] { c->onLateUpdate(); });
    if (m_lateUpdaters[i] == c) pruned |= !c->m_hasLateUpdate;
  }
  if (pruned || m_freedUpdaters) {
    std::erase_if(m_lateUpdaters, [](Component* c) { return !c || !c->m_hasLateUpdate; });
    std::erase(m_updaters, nullptr);
    m_freedUpdaters = false;
  }
}

SceneObject& Engine::createObject(std::string name) {
  m_objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  m_objects.back()->m_scene = m_scenes.creationScene();
  return *m_objects.back();
}

void Engine::registerComponent(Component& component) {
  m_components.push_back(&component);
  m_updaters.push_back(&component);
  m_lateUpdaters.push_back(&component);
}

void Engine::destroy(SceneObject& object) {
  if (object.m_destroying) return;
  // Mark the whole subtree now, components included: lookups, updates and
  // routines skip it. The hooks run and memory is freed at the end of the frame.
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->m_destroying = true;
    for (const auto& c : o->m_components) c->m_destroying = true;
    for (Transform* child : o->m_transform.children()) stack.push_back(&child->sceneObject());
  }
  m_destroyObjects.emplace_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.m_destroying) return;
  component.m_destroying = true;
  m_destroyComponents.emplace_back(&component);
}

void Engine::destroy(SceneObject& object, double seconds) {
  if (object.m_destroying) return;
  if (!(seconds > 0.0)) {
    destroy(object);
    return;
  }
  m_timedDestructions.push_back({core::WeakRef<SceneObject>(&object), m_clock.time + seconds});
}

void Engine::runTimedDestruction() {
  // The same slack as the tweens: 45 frames of 1/30 s make 1.5 s.
  constexpr double slack = 1e-9;
  std::erase_if(m_timedDestructions, [this](const TimedDestruction& t) {
    SceneObject* o = t.object.get();
    if (!o || o->m_destroying) return true;
    if (m_clock.time < t.dueTime - slack) return false;
    destroy(*o);
    return true;
  });
}

void Engine::runFixedSteps() {
  // A sum of frame deltas lands a hair short of a whole number of steps.
  constexpr double slack = 1e-9;
  m_fixedTimeLeft += m_clock.deltaTime;
  while (m_fixedTimeLeft >= Physics::fixedDeltaTime - slack) {
    m_fixedTimeLeft -= Physics::fixedDeltaTime;
    try {
      Physics::simulate(Physics::fixedDeltaTime);
    } catch (const std::exception& e) {
      logEscaped("physics step", e.what());
    } catch (...) {
      logEscaped("physics step", "unknown error");
    }
  }
  if (m_fixedTimeLeft < 0) m_fixedTimeLeft = 0;
}

void Engine::flushDestruction() {
  // Hooks may destroy more; loop until nothing is pending.
  while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
    auto objects = std::move(m_destroyObjects);
    auto components = std::move(m_destroyComponents);
    m_destroyObjects.clear();
    m_destroyComponents.clear();

    // Hooks first, while everything is still reachable: parents before
    // children, components in order of addition.
    std::vector<SceneObject*> dying;
    for (auto& ref : objects) {
      SceneObject* root = ref.get();
      if (!root) continue;
      std::vector<SceneObject*> order{root};
      for (std::size_t i = 0; i < order.size(); ++i)
        for (Transform* child : order[i]->m_transform.children()) order.push_back(&child->sceneObject());
      for (SceneObject* o : order) {
        if (o->m_dead) continue;
        o->m_destroying = true;
        o->m_dead = true;
        dying.push_back(o);
      }
    }
    auto endComponent = [this](Component& c) {
      if (c.m_enabledNotified) {
        c.m_enabledNotified = false;
        callHook(c, "onDisable", [&c] { c.onDisable(); });
      }
      callHook(c, "onDestroy", [&c] { c.onDestroy(); });
    };
    for (SceneObject* o : dying)
      for (std::size_t i = 0; i < o->m_components.size(); ++i) {
        Component& c = *o->m_components[i];
        c.m_destroying = true;
        endComponent(c);
      }
    std::vector<core::WeakRef<Component>> lone;
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c || c->m_object->m_dead) continue;   // goes with its object
      lone.emplace_back(c);
      endComponent(*c);
    }

    // Then free. Unlink first so that no live object points into the dead.
    // Components added to a dying object by its own hooks go with it.
    auto inDeadObject = [](Component* c) { return !c || c->m_object->m_dead; };
    std::erase_if(m_components, inDeadObject);
    std::erase_if(m_updaters, inDeadObject);
    std::erase_if(m_lateUpdaters, inDeadObject);
    for (auto& ref : lone) {
      // A hook may have freed it already (destroyImmediate).
      Component* c = ref.get();
      if (!c) continue;
      unregisterComponent(*c);
      std::erase_if(c->m_object->m_components, [c](const auto& p) { return p.get() == c; });
    }
    for (SceneObject* o : dying) o->m_transform.detachFromParent();
    std::erase_if(m_objects, [](const auto& o) { return o->m_dead; });
  }
}

void Engine::unregisterComponent(Component& component) {
  Component* c = &component;
  std::erase(m_components, c);
  // The update lists may be walked right now: leave a null slot behind.
  for (auto* list : {&m_updaters, &m_lateUpdaters})
    for (Component*& slot : *list)
      if (slot == c) {
        slot = nullptr;
        m_freedUpdaters = true;
      }
}

void Engine::endComponentNow(Component& c) {
  c.m_destroying = true;
  if (c.m_enabledNotified) {
    c.m_enabledNotified = false;
    callHook(c, "onDisable", [&c] { c.onDisable(); });
  }
  callHook(c, "onDestroy", [&c] { c.onDestroy(); });
}

void Engine::destroyImmediate(SceneObject& object) {
  if (object.m_dead) return;   // its destruction is already running
  // Parents before children; everything is marked before any hook runs,
  // so hooks see the whole subtree as going.
  std::vector<core::WeakRef<SceneObject>> order;
  std::vector<SceneObject*> walk{&object};
  for (std::size_t i = 0; i < walk.size(); ++i) {
    SceneObject* o = walk[i];
    o->m_destroying = true;
    o->m_dead = true;
    for (const auto& c : o->m_components) c->m_destroying = true;
    order.emplace_back(o);
    for (Transform* child : o->m_transform.children()) walk.push_back(&child->sceneObject());
  }
  for (auto& ref : order) {
    SceneObject* o = ref.get();
    if (!o) continue;
    for (std::size_t i = 0; i < o->m_components.size(); ++i) endComponentNow(*o->m_components[i]);
  }
  // Hooks cannot add children: setParent refuses a dying parent.
  for (auto& ref : order)
    if (SceneObject* o = ref.get())
      for (const auto& c : o->m_components) unregisterComponent(*c);
  for (auto& ref : order)
    if (SceneObject* o = ref.get()) o->m_transform.detachFromParent();
  // Free exactly these: other objects marked dead may belong to a
  // destruction still running around this call (a hook's caller).
  std::vector<SceneObject*> freeing;
  for (auto& ref : order)
    if (SceneObject* o = ref.get()) {
      o->m_transform.m_children.clear();   // all of them are in `order`
      freeing.push_back(o);
    }
  std::sort(freeing.begin(), freeing.end());
  std::erase_if(m_objects, [&freeing](const auto& o) {
    return std::binary_search(freeing.begin(), freeing.end(), o.get());
  });
}

void Engine::destroyImmediate(Component& component) {
  if (component.m_object && component.m_object->m_dead) return;   // goes with its object
  core::WeakRef<Component> ref(&component);
  endComponentNow(component);
  Component* c = ref.get();
  if (!c || (c->m_object && c->m_object->m_dead)) return;   // a hook took it (or its object) already
  unregisterComponent(*c);
  auto& list = c->m_object->m_components;
  std::erase_if(list, [c](const auto& p) { return p.get() == c; });
}

SceneObject& Engine::instantiate(const SceneObject& original, Transform* parent) {
  // Build the copy as an inactive root first, so that no hook of a copied
  // component runs on a half-built tree; then activate it.
  SceneObject& copy = createObject(original.name());
  const bool active = original.m_activeSelf;
  copy.m_activeSelf = false;
  copy.m_activeInHierarchy = false;
  copyObject(original, copy);
  core::WeakRef<SceneObject> copyRef(&copy);
  // Awake hooks once the whole copy exists, parents first.
  std::vector<core::WeakRef<SceneObject>> order{copyRef};
  for (std::size_t i = 0; i < order.size(); ++i)
    if (SceneObject* o = order[i].get())
      for (Transform* child : o->m_transform.children()) order.emplace_back(&child->sceneObject());
  for (auto& ref : order)
    if (SceneObject* o = ref.get())
      for (std::size_t k = 0; k < o->m_components.size(); ++k)
        o->m_components[k]->runHook("awake", &Component::onAwake);
  SceneObject* root = copyRef.get();
  if (!root) throw std::logic_error("instantiate: the copy was destroyed by its own awake hooks");
  if (parent && !parent->sceneObject().m_destroying) root->m_transform.setParent(parent, false);
  root->m_activeSelf = active;
  root->refreshActiveInHierarchy();   // onEnable where the copy is active
  return *root;
}

void Engine::copyObject(const SceneObject& from, SceneObject& to) {
  to.m_tag = from.m_tag;
  to.m_layer = from.m_layer;
  to.m_transform.m_localPosition = from.m_transform.m_localPosition;
  to.m_transform.m_localRotation = from.m_transform.m_localRotation;
  to.m_transform.m_localScale = from.m_transform.m_localScale;
  for (const auto& c : from.m_components) {
    if (c->m_destroying) continue;
    std::unique_ptr<Component> clone = c->clone();
    // A kind that does not copy itself, or a subclass that inherited its
    // base's clone, is left out rather than copied as another type.
    if (!clone || typeid(*clone) != typeid(*c)) continue;
    clone->m_enabled = c->m_enabled;
    to.attachQuiet(std::move(clone));
  }
  for (Transform* childT : from.m_transform.children()) {
    const SceneObject& child = childT->sceneObject();
    if (child.m_destroying) continue;
    SceneObject& childCopy = createObject(child.name());
    childCopy.m_activeSelf = child.m_activeSelf;
    childCopy.m_activeInHierarchy = false;
    childCopy.m_transform.m_parent = &to.m_transform;
    to.m_transform.m_children.push_back(&childCopy.m_transform);
    copyObject(child, childCopy);
  }
}

void Engine::clearSceneForLoad() {
  for (SceneObject* root : rootObjects())
    if (!root->m_survivesSceneLoads) destroy(*root);
  flushDestruction();
}

void Engine::destroyEverything() {
  for (SceneObject* root : rootObjects()) destroy(*root);
  flushDestruction();
  // Objects created by the last hooks, if any.
  for (int round = 0; round < 16 && !m_objects.empty(); ++round) {
    for (SceneObject* root : rootObjects()) destroy(*root);
    flushDestruction();
  }
}

SceneObject* Engine::find(std::string_view name) const {
  for (const auto& o : m_objects)
    if (!o->m_destroying && o->m_activeInHierarchy && o->m_name == name) return o.get();
  return nullptr;
}

SceneObject* Engine::findByPath(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& o : m_objects) {
    if (o->m_destroying || o->m_transform.parent() || o->m_name != first) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->m_transform.find(path.substr(slash + 1))) return &t->sceneObject();
  }
  return nullptr;
}

std::vector<SceneObject*> Engine::rootObjects() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : m_objects)
    if (!o->m_destroying && !o->m_transform.parent()) roots.push_back(o.get());
  return roots;
}

std::vector<SceneObject*> Engine::rootObjects(SceneId scene) const {
  std::vector<SceneObject*> roots;
  for (const auto& o : m_objects)
    if (!o->m_destroying && !o->m_transform.parent() && o->m_scene == scene && !o->m_survivesSceneLoads)
      roots.push_back(o.get());
  return roots;
}

bool Engine::moveObjectToScene(SceneObject& object, SceneId scene) {
  if (object.m_destroying || object.m_transform.parent() || !m_scenes.isLoaded(scene)) {
    core::Log::error(core::format("[Engine] '{0}' cannot move to scene {1}: only a live root object can move to a loaded scene",
                                  object.name(), scene));
    return false;
  }
  object.m_scene = scene;
  object.m_survivesSceneLoads = false;
  return true;
}

void Engine::destroySceneObjects(SceneId scene) {
  // Objects kept across scene loads stay, wherever they were made: services
  // that host routines are often made while some scene is active.
  for (SceneObject* root : rootObjects(scene)) destroy(*root);
  flushDestruction();
}

}  // namespace engine
