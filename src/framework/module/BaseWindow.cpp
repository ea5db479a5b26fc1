/*
 * Shows, hides and disposes a module window; hiding keeps its pane and view for the next open.
 */
#include "framework/module/BaseWindow.h"

#include "platform/core/TypeName.h"

void BaseWindow::contentPane(gui::UIComponent* pane) {
  m_contentPane = pane;
  if (!pane || pane->parent()) return;
  pane->setBatching(true);
  addChild(*pane);
  pane->makeFullScreen();
}

void BaseWindow::open() {
  setVisible(true);
  // Inside this base's constructor the type would still read as BaseWindow.
  setName(core::dynamicTypeName(*this));
  m_isOpen = true;
}

void BaseWindow::close() {
  setVisible(false);
  m_isOpen = false;
}

void BaseWindow::Dispose() {
  m_isOpen = false;
  if (m_Iview) m_Iview->destroyModule();
  dispose();
}
