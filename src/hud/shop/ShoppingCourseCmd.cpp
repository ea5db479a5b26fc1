#include "hud/shop/ShoppingCourseCmd.h"

#include <memory>

#include "framework/module/ModulesManager.h"
#include "hud/shop/ShoppingCourseUI.h"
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
  if (!ModulesManager::instence().isOpen<ShoppingCourseUI>()) return;
  Page = name;
}
