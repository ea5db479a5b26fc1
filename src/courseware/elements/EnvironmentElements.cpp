/*
 * Loads the sky, weather and fireworks packages of a courseware scene and shows or hides what
 * comes out of them. Each Load stores the completion callback, sets Loading and requests the
 * package; the arrival callback takes the material or builds the object, then reports through
 * complete(). A ticket raised by each load, reload and unload ties an arrival to the request that
 * is still current, and a weak reference covers an element that is gone by then. Unload takes down
 * what is shown before it releases the package. Sky and fireworks also have Reload, which
 * SetActive starts when there is nothing to show.
 */
#include "courseware/elements/EnvironmentElements.h"

#include <utility>

#include "content/TemplateInstance.h"
#include "content/loader/ResourcesLoadManager.h"
#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/StringExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentPackage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/PoseMath.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "server/services/EncryptDefine.h"
#include "world/weather/WeatherBase.h"
#include "world/weather/WeatherComponents.h"

namespace {

using Loader = Vesk::Loader::ResourcesLoadManager;

// The state is set before the callback runs, so the callback already reads the result. Since the
// element may be gone when this returns, callers do nothing more with it afterwards; keep this
// call last on each path. An empty callback is skipped.
void complete(CoursewareElement& element, ElementState result) {
  element.state = result;
  // A copy: the callback may end this element's owner.
  CoursewareElement::CompleteCallback callback = element.onComplete;
  if (callback) callback(element);
}

// The package is unloaded explicitly, whoever else still holds the pointer, so this belongs after
// everything built from it has been let go. An empty pointer is accepted, which makes a second
// Unload harmless.
void releasePackage(std::shared_ptr<engine::ContentPackage>& package) {
  if (package) package->unload(true);
  package.reset();
}

// The reference is weak because the scene can remove the object on its own. An object already
// being destroyed is not destroyed a second time; in either case the reference ends up empty.
void destroyObject(core::WeakRef<engine::SceneObject>& ref) {
  if (engine::SceneObject* object = ref.get(); object && !object->isDestroying()) object->engine().destroy(*object);
  ref.reset();
}

// The package's first object template, built; null (logged) when it has none that can be built.
engine::SceneObject* firstTemplate(const engine::ContentPackage& package, const std::string& url) {
  const engine::ContentAsset* asset = package.firstOfType(engine::ContentAssetType::Template);
  engine::SceneObject* object = asset ? TemplateInstance::Instantiate(package, asset->name) : nullptr;
  if (!object) core::Log::error(core::format("{0} holds no object template that can be built", url));
  return object;
}

// Null stands both for a package without a material and for a material that cannot be read;
// callers treat the two alike.
std::shared_ptr<engine::Material> firstMaterial(const engine::ContentPackage& package) {
  const engine::ContentAsset* asset = package.firstOfType(engine::ContentAssetType::Material);
  return asset ? package.material(asset->name) : nullptr;
}

}  // namespace

// --- sky ----------------------------------------------------------------------

SkyboxElement::SkyboxElement(std::string id, std::string skyUrl) : CoursewareElement(std::move(id)) {
  url = std::move(skyUrl);
}

SkyboxElement::SkyboxElement(const nlohmann::json& item) : CoursewareElement(item) {}

void SkyboxElement::Load(int, CompleteCallback onDone, ProgressCallback onUpdate) {
  onComplete = std::move(onDone);
  state = ElementState::Loading;
  // Taken after the raise, so this request owns the newest number. If Load takes 1 and Unload then
  // raises the counter to 2, the arrival carrying 1 no longer matches and is dropped.
  const int ticket = ++m_loadTicket;
  core::WeakRef<SkyboxElement> self(this);
  Loader::Instance().LoadAssetBundle(
      url, true, EncryptDefine::skybox,
      [self, ticket](std::shared_ptr<engine::ContentPackage> package) {
        SkyboxElement* element = self.get();
        // Three things must hold: the element still exists, no later load, reload or unload has
        // raised the ticket, and the load has not been completed yet. A dropped arrival calls no
        // completion callback.
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        if (!package) {
          complete(*element, ElementState::LoadFailed);
          return;
        }
        // Kept before the material is looked for, so that after a failed load Unload still finds
        // the package and releases it.
        element->Package = package;
        element->SkyMaterial = firstMaterial(*package);
        if (!element->SkyMaterial) {
          core::Log::error(core::format("{0} holds no material that can be read", element->url));
          complete(*element, ElementState::LoadFailed);
          return;
        }
        complete(*element, ElementState::Loaded);
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

void SkyboxElement::Unload(bool async, CompleteCallback onDone) {
  // Raising the ticket cancels a load or reload under way: its arrival finds another number and
  // leaves the element alone. That arrival returns before it clears m_reloading, so the flag has
  // to be cleared here, or later reloads would be refused.
  ++m_loadTicket;
  m_reloading = false;
  // The scene lets go of the sky before the package behind its material is unloaded.
  engine::RenderSettings::setSkybox(nullptr);
  releasePackage(Package);
  SkyMaterial.reset();
  state = ElementState::NotLoaded;
  // Only an asynchronous unload reports back; with async false the callback is ignored, although
  // the work is finished at this point either way.
  if (async && onDone) onDone(*this);
}

void SkyboxElement::SetActive(bool active) {
  if (!active) return;   // the sky stays
  // A material that is still held is applied at once, without a request, so showing the sky
  // repeatedly costs no loading.
  if (SkyMaterial) {
    Apply();
    return;
  }
  // A load under way brings the material itself; a second request would
  // drop its completion, and the timeline waits for that.
  if (state == ElementState::Loading) return;
  Reload();
}

// Needs a SkyMaterial; both callers make sure of it. The ambient settings are written each time,
// so showing the sky again restores them if something else changed them meanwhile.
void SkyboxElement::Apply() {
  engine::RenderSettings::setSkybox(SkyMaterial);
  engine::RenderSettings::setAmbientLight({1, 1, 1, 1});
  engine::RenderSettings::setAmbientMode(engine::AmbientMode::Flat);
}

// Fetches the package again for a sky that is to be shown without a material. Unlike Load it
// applies the sky on arrival, does not go through Loading and does not call onComplete, because no
// load was asked for by the timeline.
void SkyboxElement::Reload() {
  if (m_reloading) return;   // one request at a time; it applies on arrival
  m_reloading = true;
  const int ticket = ++m_loadTicket;
  core::WeakRef<SkyboxElement> self(this);
  Loader::Instance().LoadAssetBundle(url, true, EncryptDefine::skybox,
                                     [self, ticket](std::shared_ptr<engine::ContentPackage> package) {
                                       SkyboxElement* element = self.get();
                                       if (!element || element->m_loadTicket != ticket) return;
                                       // Cleared before the outcome is known, so that a failed
                                       // attempt does not block the next one.
                                       element->m_reloading = false;
                                       std::shared_ptr<engine::Material> material =
                                           package ? firstMaterial(*package) : nullptr;
                                       if (!material) {
                                         // The sky stays as it is; the next show tries again.
                                         core::Log::error(core::format("{0}: the sky could not be loaded again",
                                                                       element->url));
                                         return;
                                       }
                                       // The fields change only after a material has been found; a
                                       // failed reload leaves the earlier ones untouched.
                                       element->Package = package;
                                       element->SkyMaterial = material;
                                       element->state = ElementState::Loaded;
                                       element->Apply();
                                     });
}

// --- weather ------------------------------------------------------------------

WeatherElement::WeatherElement(std::string id) : CoursewareElement(std::move(id)) {}

WeatherElement::WeatherElement(const nlohmann::json& item) : CoursewareElement(item) {}

WeatherElement::~WeatherElement() {
  // The effect may hang on the camera; it goes with the element.
  destroyObject(Instance);
}

void WeatherElement::Load(int, CompleteCallback onDone, ProgressCallback onUpdate) {
  // Runs before the request, and so before the arrival callback builds a template and looks for
  // its WeatherBase.
  WeatherComponents::Register();
  onComplete = std::move(onDone);
  state = ElementState::Loading;
  const int ticket = ++m_loadTicket;
  core::WeakRef<WeatherElement> self(this);
  Loader::Instance().LoadAssetBundle(
      url, true, EncryptDefine::weather,
      [self, ticket](std::shared_ptr<engine::ContentPackage> package) {
        WeatherElement* element = self.get();
        // The same test as for the sky: a late arrival for an unloaded or reloaded element builds
        // nothing, so no stray weather object is left in the scene.
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        if (!package) {
          complete(*element, ElementState::LoadFailed);
          return;
        }
        // Stored before the template is built; when building fails, the package stays here until
        // Unload releases it.
        element->Package = package;
        engine::SceneObject* object = firstTemplate(*package, element->url);
        if (!object) {
          complete(*element, ElementState::LoadFailed);
          return;
        }
        element->Instance = object;
        element->Effect = object->getComponent<WeatherBase>();
        if (!element->Effect)
          core::Log::error(core::format("{0}: the weather has no WeatherBase; it is only shown and hidden", element->url));
        // Hidden before completion is reported, so the callback meets a loaded but invisible
        // weather. The effect is not enabled here; that waits for SetActive(true).
        object->setActive(false);
        complete(*element, ElementState::Loaded);
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

void WeatherElement::Unload(bool async, CompleteCallback onDone) {
  ++m_loadTicket;
  // The object goes first and the package last, since the object was built from the package's
  // content.
  destroyObject(Instance);
  Effect.reset();
  releasePackage(Package);
  state = ElementState::NotLoaded;
  if (async && onDone) onDone(*this);
}

void WeatherElement::SetActive(bool active) {
  engine::SceneObject* object = Instance.get();
  if (!object || object->isDestroying()) return;
  // Compares with the visibility in the hierarchy, not the object's own flag. A repeated call with
  // the same value stops here, so Enable and Disable are not run again for a state that already
  // holds.
  if (object->activeInHierarchy() == active) return;
  object->setActive(active);
  WeatherBase* effect = Effect.get();
  if (!effect) return;
  // The object is switched before its effect in both directions. The camera is looked up at each
  // showing, so the weather is attached to whichever camera is the main one at that moment.
  if (active) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
      core::Log::error(core::format("{0}: no main camera to carry the weather", url));
      return;
    }
    effect->Enable(camera->transform());
  } else {
    effect->Disable();
  }
}

// --- fireworks ----------------------------------------------------------------

FireworksElement::FireworksElement(std::string id) : CoursewareElement(std::move(id)) {}

// Both fields are assigned even when the document lacks the key: the parser then gets the fallback
// text, and its result replaces the default from the class. Build normalises the rotation before
// using it.
FireworksElement::FireworksElement(const nlohmann::json& item) : CoursewareElement(item) {
  Position = StringExtension::ToVector3(JsonDataExtension::ParseData<std::string>(item, "position", ""));
  Rotation = StringExtension::ToQuaternion(JsonDataExtension::ParseData<std::string>(item, "rotation", ""));
}

FireworksElement::~FireworksElement() = default;

// Shared by Load and Reload. It needs a package that is not null, which both check first. On
// failure Instance stays as it was and the package remains the caller's to release.
bool FireworksElement::Build(const std::shared_ptr<engine::ContentPackage>& package) {
  engine::SceneObject* object = firstTemplate(*package, url);
  if (!object) return false;
  object->transform().setPosition(Position);
  object->transform().setRotation(engine::normalizedOrIdentity(Rotation));
  engine::Engine& engine = object->engine();
  // Into the first loaded scene, so that unloading a courseware scene leaves it.
  engine.moveObjectToScene(*object, engine.scenes().sceneAt(0));
  Instance = object;
  return true;
}

void FireworksElement::Load(int, CompleteCallback onDone, ProgressCallback onUpdate) {
  onComplete = std::move(onDone);
  state = ElementState::Loading;
  // The fireworks use the same ticket scheme as the sky, shared between Load and Reload: whichever
  // started last is the one whose arrival counts.
  const int ticket = ++m_loadTicket;
  core::WeakRef<FireworksElement> self(this);
  Loader::Instance().LoadAssetBundle(
      url, true, EncryptDefine::sfx,
      [self, ticket](std::shared_ptr<engine::ContentPackage> package) {
        FireworksElement* element = self.get();
        if (!element || element->m_loadTicket != ticket || element->state != ElementState::Loading) return;
        if (!package) {
          complete(*element, ElementState::LoadFailed);
          return;
        }
        // Set before Build, so that a package whose template cannot be built is still released by
        // Unload.
        element->Package = package;
        complete(*element, element->Build(package) ? ElementState::Loaded : ElementState::LoadFailed);
      },
      [self, onUpdate = std::move(onUpdate)](float progress, float speed) {
        if (self && onUpdate) onUpdate(progress, speed);
      });
}

void FireworksElement::Unload(bool async, CompleteCallback onDone) {
  ++m_loadTicket;
  // The arrival of a cancelled reload leaves before it would clear this flag, so it is cleared
  // here.
  m_reloading = false;
  destroyObject(Instance);
  releasePackage(Package);
  state = ElementState::NotLoaded;
  if (async && onDone) onDone(*this);
}

void FireworksElement::SetActive(bool active) {
  engine::SceneObject* object = Instance.get();
  // An object on its way out counts as missing, so showing it builds a new one instead of
  // switching one that is about to vanish.
  if (object && object->isDestroying()) object = nullptr;
  if (!object) {
    // A load under way builds the instance itself (shown); a second request
    // would drop its completion, and the timeline waits for that.
    if (active && state != ElementState::Loading) Reload();
    return;
  }
  object->setActive(active);
}

// Builds the instance again without touching onComplete or setting Loading. Until the package
// arrives the state keeps its old value, and m_reloading alone holds back further requests.
void FireworksElement::Reload() {
  if (m_reloading) return;   // one request at a time
  m_reloading = true;
  const int ticket = ++m_loadTicket;
  core::WeakRef<FireworksElement> self(this);
  Loader::Instance().LoadAssetBundle(url, true, EncryptDefine::sfx,
                                     [self, ticket](std::shared_ptr<engine::ContentPackage> package) {
                                       FireworksElement* element = self.get();
                                       if (!element || element->m_loadTicket != ticket) return;
                                       element->m_reloading = false;
                                       if (!package || !element->Build(package)) {
                                         // Package has not been set yet on this path, so Unload
                                         // could not find this package; it is unloaded here.
                                         if (package) package->unload(true);
                                         core::Log::error(core::format("{0}: the fireworks could not be loaded again",
                                                                       element->url));
                                         return;
                                       }
                                       element->Package = package;
                                       element->state = ElementState::Loaded;
                                     });
}
