/*
 * Assembles the claim window; the component must exist before the view, whose constructor binds to
 * its buttons.
 */
#include "hud/gift/GiftGetUI.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "hud/gift/GiftGetView.h"

GiftGetUI::GiftGetUI() {
  UI_GiftGet = ViewCom::UI_GiftGetH::CreateInstance();
  contentPane(UI_GiftGet);
  m_Iview = std::make_unique<GiftGetView>(this);
}

void GiftGetUI::open() {
  UIManager::Instance().add(this, EUIDepth::ui);
  BaseWindow::open();
}
