#pragma once
// The UI toolkit's state for one run: the object store that owns every UI
// object, the root, the added packages, the item-class registry, the
// loader extension and the playing transitions. It is made on first use,
// ticks transitions after lateUpdate (game time) and frees disposed
// objects at the end of each frame; the engine's static reset drops it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/FrameService.h"
#include "platform/gui/ItemDescription.h"
#include "platform/gui/UIObjectFactory.h"
#include "platform/gui/UIPackage.h"

namespace gui {

class UIRoot;
class UIComponent;
class Transition;
class UITween;

class UIRuntime final : public engine::FrameService {
 public:
  static UIRuntime& instance();
  ~UIRuntime() override;

  UIRoot& root() { return *m_root; }

  // Objects
  template <class T>
  T& adopt(std::unique_ptr<T> object) {             // the runtime owns it from now on
    T& ref = *object;
    m_objects.push_back(std::move(object));
    return ref;
  }
  void queueFree(UIObject& object);                 // called by dispose()
  std::size_t objectCount() const { return m_objects.size(); }

  // Packages and creation
  UIPackage* addPackage(const nlohmann::json& description, const std::string& source);
  UIPackage* packageByName(const std::string& name) const;
  UIPackage* packageById(const std::string& id) const;
  std::size_t packageCount() const { return m_packages.size(); }
  const ItemDescription* resolve(const std::string& reference, const UIPackage* from) const;
  /// The objects of one item (nullptr, logged, when it is a picture or would take over kMaxObjectsPerCreate).
  UIObject* create(const ItemDescription& item);
  /// Objects one create() may build: items used many times over multiply (9 uses of an item inside itself, 32 deep).
  static constexpr std::size_t kMaxObjectsPerCreate = 20000;

  // Registry
  void registerClass(const std::string& url, UIObjectFactory::Creator creator) { m_classes[url] = std::move(creator); }
  bool hasClass(const std::string& url) const { return m_classes.count(url) > 0; }
  void setLoaderExtension(UIObjectFactory::LoaderCreator creator) { m_loaderCreator = std::move(creator); }
  std::unique_ptr<UIObject> newObject(ObjectKind kind) const;

  // Transitions and tweens
  void startTicking(Transition& transition);                 // lists it for ticking; a listed one stays listed once
  UITween& startTween(glm::vec2 from, glm::vec2 to, float duration);

  void beginFrame() override;                       // the root follows the screen's turn
  void tick() override;
  void endOfFrame() override;

 private:
  UIRuntime();
  UIObject* build(const ItemDescription& item, int depth);
  void setUp(UIObject& object, const ItemDescription& item, int depth);
  UIObject* buildChild(const nlohmann::json& child, const UIPackage& package, int depth);

  std::vector<std::unique_ptr<UIObject>> m_objects;
  std::vector<UIObject*> m_toFree;
  UIRoot* m_root = nullptr;
  std::vector<std::unique_ptr<UIPackage>> m_packages;
  std::map<std::string, UIObjectFactory::Creator> m_classes;
  std::size_t m_builtThisCreate = 0;   // objects built by the create() running now
  UIObjectFactory::LoaderCreator m_loaderCreator;
  struct Ticking {
    core::WeakRef<UIComponent> owner;
    Transition* transition;
  };
  std::vector<Ticking> m_ticking;
  std::vector<std::unique_ptr<UITween>> m_tweens;
};

}  // namespace gui
