/*
 * Hands every call straight to the shared UIRuntime instance: this class keeps no state of its
 * own, and creators taken by value are moved on rather than copied again.
 */
#include "platform/gui/UIObjectFactory.h"

#include "platform/gui/UIRuntime.h"

namespace gui {

void UIObjectFactory::setPackageItemExtension(const std::string& url, Creator creator) {
  UIRuntime::instance().registerClass(url, std::move(creator));
}

bool UIObjectFactory::hasPackageItemExtension(const std::string& url) { return UIRuntime::instance().hasClass(url); }

void UIObjectFactory::setLoaderExtension(LoaderCreator creator) {
  UIRuntime::instance().setLoaderExtension(std::move(creator));
}

std::unique_ptr<UIObject> UIObjectFactory::newObject(ObjectKind kind) { return UIRuntime::instance().newObject(kind); }

}  // namespace gui
