#include "hud/gift/ReceiveAlertPopup.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

ReceiveAlertPopup* ReceiveAlertPopup::Show(int type) {
  ViewCom::UI_ReceiveAlert* ui = ViewCom::UI_ReceiveAlert::CreateInstance();
  if (!ui) {
    core::Log::error("[ReceiveAlert] no alert component");
    return nullptr;
  }
  ReceiveAlertPopup& popup = ui->own(std::unique_ptr<ReceiveAlertPopup>(new ReceiveAlertPopup()));
  popup.ReceiveAlert = ui;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  // An unknown type is logged by the controller and leaves the first page.
  if (ui->c1) ui->c1->setSelectedIndex(type);
  core::WeakRef<ReceiveAlertPopup> self(&popup);
  for (gui::UIButton* button : {ui->Done, ui->Close, ui->BuyBtn})
    if (button) button->onClick().add(gui::EventHandler::owned(&popup, [self](gui::EventContext&) {
        if (ReceiveAlertPopup* p = self.get()) p->Close();
      }));
  return &popup;
}

void ReceiveAlertPopup::Close() {
  if (!ReceiveAlert || ReceiveAlert->isDisposed()) return;
  UIManager::Instance().remove(ReceiveAlert);
  // This object is freed with its component at the end of the frame.
  ReceiveAlert->dispose();
}
