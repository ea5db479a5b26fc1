/*
 * Creates the component before the view, because ImageView's constructor attaches its handlers to
 * UI_Image; opening adds the window to its layer before the base class shows it.
 */
#include "hud/portrait/ImageUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/portrait/ImageView.h"

ImageUI::ImageUI() {
  UI_Image = ViewCom::UI_Image::CreateInstance();
  contentPane(UI_Image);
  m_Iview = std::make_unique<ImageView>(this);
}

void ImageUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
