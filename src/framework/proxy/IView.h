#pragma once
// A view of a proxy group: redrawn by update() when its group is dirty.

namespace gui {
class UIObject;
}

class IView {
 public:
  virtual ~IView() = default;
  virtual void update() = 0;
  virtual void destroy() = 0;                          // unhooks what its constructor hooked
  virtual void destroyModule() = 0;
  virtual void onlySingle(gui::UIObject* gObject) = 0;
  virtual gui::UIObject* ui() const = 0;

 private:
  friend class ProxyManager;
  bool m_destroyedOnce = false;                        // destroy() has run; it never runs again
};
