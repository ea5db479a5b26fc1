#pragma once
// Base of every module window: a UI container that holds the module's root
// component (contentPane) and owns its view. A concrete window builds its
// root and its view in its constructor; its open() adds the window to a UI
// layer (UIManager::add) and then calls BaseWindow::open.

#include <memory>

#include "framework/module/IModule.h"
#include "framework/proxy/IView.h"
#include "platform/gui/UIComponent.h"

class BaseWindow : public gui::UIComponent, public IModule {
 public:
  BaseWindow() = default;

  std::unique_ptr<IView> m_Iview;                 // the module's view, owned by the window
  gui::UIComponent* m_contentPane = nullptr;
  bool m_isOpen = false;
  bool m_isFocus = false;

  gui::UIComponent* contentPane() const { return m_contentPane; }
  void contentPane(gui::UIComponent* pane);       // a pane without a parent becomes a full-screen child
  bool isOpen() const override { return m_isOpen; }
  bool IsFocus() const { return m_isFocus; }
  void IsFocus(bool focus) { m_isFocus = focus; }

  void open() override;                           // visible, named after its type, open
  void close() override;                          // hidden; stays in its layer with its content
  void Dispose() override;                        // destroys the module's views, then disposes itself
  void FocusIn() override { m_isFocus = true; }
  void FocusOut() override { m_isFocus = false; }
};
