#pragma once
// The item-class registry and the loader extension. A class registered
// under an item's address ("ui://" + package id + item id) is built for
// every creation of that item; a loader extension is built for every
// loader of every package.

#include <functional>
#include <memory>
#include <string>

#include "platform/gui/UILoader.h"
#include "platform/gui/UIObject.h"

namespace gui {

class UIObjectFactory {
 public:
  using Creator = std::function<std::unique_ptr<UIObject>()>;
  using LoaderCreator = std::function<std::unique_ptr<UILoader>()>;

  static void setPackageItemExtension(const std::string& url, Creator creator);   // replaces an earlier one
  template <class T>
  static void setPackageItemExtension(const std::string& url) {
    setPackageItemExtension(url, [] { return std::unique_ptr<UIObject>(new T()); });
  }
  static bool hasPackageItemExtension(const std::string& url);
  static void setLoaderExtension(LoaderCreator creator);   // nullptr: plain loaders again

  static std::unique_ptr<UIObject> newObject(ObjectKind kind);   // a plain object of a kind
};

}  // namespace gui
