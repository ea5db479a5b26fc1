#pragma once
// Base of every member of a feature's proxy group: the command, the model
// (when it derives from the feature's proxy class) and the views. The group
// is named after the feature's proxy class, the class directly derived
// from Proxy (ImageView and ImageCmd both derive from ImageProxy: group
// "ImageProxy"). A C++ base cannot see the class being built, so each
// feature's proxy class passes its group name, and each member whether it
// is a view, to this constructor:
//
//   class ImageProxy : public Proxy {
//    protected:
//     explicit ImageProxy(bool isView) : Proxy("ImageProxy", isView) {}
//   };
//   class ImageView : public ProxyView<ImageProxy> { ... update(), destroy() ... };
//   class ImageCmd : public ImageProxy { ImageCmd() : ImageProxy(false) {} ... };

#include <string>

#include "framework/proxy/IView.h"
#include "platform/core/Object.h"
#include "platform/gui/UIObject.h"

class Proxy : public core::Object {
 public:
  Proxy(std::string groupName, bool isView);          // registers with ProxyManager
  ~Proxy() override;                                  // leaves its group's list

  std::string className;                              // the group name
  core::WeakRef<gui::UIObject> m_ui;                  // set by onlySingle

  virtual gui::UIObject* ui() const { return m_ui.get(); }
  virtual void destroyModule();                       // destroys the group's views
  virtual void onlySingle(gui::UIObject* gObject);    // destroyView when gObject leaves the stage

  void refresh();                                     // marks the group dirty
  template <class T>
  T* getModel();                                      // the group's model, made on first request
  template <class T>
  T* getSource();                                     // the group's first view of exactly T, or null
  void destroyView();                                 // a view: leaves its group, destroyed once
  bool isView() const { return m_isView; }

 private:
  bool m_isView;
};

/// A view of the group of GroupProxy: a member of the group and an IView.
template <class GroupProxy>
class ProxyView : public GroupProxy, public IView {
 public:
  gui::UIObject* ui() const override { return Proxy::ui(); }
  void destroyModule() override { Proxy::destroyModule(); }
  void onlySingle(gui::UIObject* gObject) override { Proxy::onlySingle(gObject); }

 protected:
  ProxyView() : GroupProxy(true) {}
};

#include "framework/proxy/ProxyManager.h"

template <class T>
T* Proxy::getModel() {
  return ProxyManager::Instance().getValue<T>(className);
}

template <class T>
T* Proxy::getSource() {
  return ProxyManager::Instance().getSource<T>(className);
}
