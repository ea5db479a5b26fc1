/*
 * Builds the shop window; the component comes first because the view's constructor already reads
 * it through the window pointer it is given.
 */
#include "hud/shop/ShoppingCourseUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/shop/ShoppingCourseView.h"

ShoppingCourseUI::ShoppingCourseUI() {
  UI_ShoppingCourse = ViewCom::UI_ShoppingCourse::CreateInstance();
  contentPane(UI_ShoppingCourse);
  m_Iview = std::make_unique<ShoppingCourseView>(this);
}

void ShoppingCourseUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
