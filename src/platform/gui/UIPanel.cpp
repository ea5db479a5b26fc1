/*
 * Builds one package item and ties its visibility and lifetime to the panel. setSource replaces
 * the current item, the enable and disable hooks show or hide it, and onDestroy disposes it. The
 * item is held by a weak reference, so each hook checks that it still exists.
 */
#include "platform/gui/UIPanel.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/gui/UIPackage.h"

namespace gui {

bool UIPanel::setSource(const std::string& packageName, const std::string& componentName) {
  // The old item goes first, so a failure further down leaves the panel with the new names but no
  // item.
  disposeUi();
  m_packageName = packageName;
  m_componentName = componentName;
  auto fail = [&](const char* why) {
    std::string line = "[UIPanel] cannot show ";
    line += packageName;
    line += '/';
    line += componentName;
    line += ": ";
    line += why;
    core::Log::error(line);
    return false;
  };
  if (!UIPackage::getByName(packageName)) {
    std::string path = "UI/";
    path += packageName;
    if (!UIPackage::addPackage(path)) return fail("no such package");
  }
  UIObject* made = nullptr;
  try {
    made = UIPackage::createObject(packageName, componentName);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!made) return fail("no such item");
  auto* component = dynamic_cast<UIComponent*>(made);
  if (!component) {
    made->dispose();
    return fail("the item is not a component");
  }
  m_ui = component;
  // An item built while the panel is inactive starts hidden and waits for onEnable.
  component->setVisible(isActiveAndEnabled());
  return true;
}

void UIPanel::onEnable() {
  if (UIComponent* ui = m_ui.get()) ui->setVisible(true);
}

void UIPanel::onDisable() {
  if (UIComponent* ui = m_ui.get()) ui->setVisible(false);
}

void UIPanel::onDestroy() { disposeUi(); }

void UIPanel::disposeUi() {
  if (UIComponent* ui = m_ui.get()) ui->dispose();
  m_ui.reset();
}

}  // namespace gui
