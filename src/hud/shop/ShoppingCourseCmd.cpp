#include "hud/shop/ShoppingCourseCmd.h"

#include <memory>

#include "hud/shop/ShoppingCourseView.h"
#include "platform/core/Statics.h"

ShoppingCourseCmd& ShoppingCourseCmd::inst() {
  static std::unique_ptr<ShoppingCourseCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<ShoppingCourseCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void ShoppingCourseCmd::SetPage(const std::string& name) {
  ShoppingCourseView* view = getSource<ShoppingCourseView>();
  if (!view) return;
  Page = name;
  view->SetPage(name);
}
