#pragma once
// Building small UI trees in tests: objects placed by hand, owned by the
// UI runtime like every object the packages make.

#include <memory>
#include <string>

#include "platform/gui/UIComponent.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UIRuntime.h"

/// A new object of kind T at (x, y), w x h, named `name`, on top of `parent` (the root when null).
template <class T = gui::UIComponent>
T& addUIObject(float x, float y, float w, float h, gui::UIComponent* parent = nullptr, std::string name = {}) {
  auto& o = gui::UIRuntime::instance().adopt(std::make_unique<T>());
  o.setName(std::move(name));
  o.setXY(x, y);
  o.setSize(w, h);
  (parent ? *parent : static_cast<gui::UIComponent&>(gui::UIRoot::inst())).addChild(o);
  return o;
}
