#pragma once
// Helpers of the generated binding classes. A binding class derives from
// the object kind of its item; its ConstructFromXML binds each member by
// exact name, and a child of another class than the field's fails with
// InvalidCastError, which leaves the later fields empty and passes out of
// whatever creation built the item.

#include <stdexcept>
#include <string>

#include "platform/core/TypeName.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UIPackage.h"

namespace gui {

class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The direct child of that name as T; nullptr when absent; throws when it is not a T.
template <class T>
T* bindChild(UIComponent& owner, const std::string& name) {
  UIObject* child = owner.getChild(name);
  if (!child) return nullptr;
  if (auto* typed = dynamic_cast<T*>(child)) return typed;
  throw InvalidCastError("cannot bind child '" + name + "' of '" + owner.name() + "' (" +
                         core::dynamicTypeName(*child) + ") as " + core::typeName<T>());
}

/// CreateInstance of a binding class: nullptr when the item is not there;
/// throws when the item is not built as T (its binder has not run).
template <class T>
T* createInstance(const std::string& packageName, const std::string& itemName) {
  UIObject* object = UIPackage::createObject(packageName, itemName);
  if (!object) return nullptr;
  if (auto* typed = dynamic_cast<T*>(object)) return typed;
  std::string built = core::dynamicTypeName(*object);
  object->dispose();
  throw InvalidCastError("item '" + itemName + "' of package '" + packageName + "' is built as " + built +
                         ", not " + core::typeName<T>());
}

}  // namespace gui
