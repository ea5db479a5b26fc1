#pragma once
// The window of one speech-attack overlay (ParachuteUI and its twins): the
// family's screen component as its content, on the ui layer when opened.
// The concrete window makes its view in its own constructor, once it is
// fully built, so that the view holds the window by its own type.

#include "framework/module/BaseWindow.h"
#include "framework/ui/UIManager.h"

template <class Family>
class SpeechOverlayWindow : public BaseWindow {
 public:
  using Component = typename Family::Component;

  SpeechOverlayWindow() {
    m_component = Component::CreateInstance();
    contentPane(m_component);
  }

  Component* component() const { return m_component; }   // null without the package

  void open() override {                                   // on the ui layer, then shown
    UIManager::Instance().add(this, EUIDepth::ui);
    BaseWindow::open();
  }

 private:
  Component* m_component = nullptr;
};
