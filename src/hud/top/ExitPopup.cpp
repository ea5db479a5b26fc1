#include "hud/top/ExitPopup.h"

#include <memory>
#include <utility>

#include "framework/ui/UIManager.h"
#include "platform/gui/EventListener.h"

ExitPopup* ExitPopup::Show(std::function<void(int)> callback) {
  ViewCom::UI_ExitPopup* ui = ViewCom::UI_ExitPopup::CreateInstance();
  if (!ui) return nullptr;
  ExitPopup& popup = ui->own(std::unique_ptr<ExitPopup>(new ExitPopup()));
  popup.UI_ExitPopup = ui;
  popup.m_callback = std::move(callback);
  UIManager::Instance().add(ui, EUIDepth::top);
  ui->makeFullScreen();
  core::WeakRef<ExitPopup> self(&popup);
  auto button = [self](gui::UIButton* b, int choice) {
    if (!b) return;
    b->onClick().add(gui::EventHandler([self, choice](gui::EventContext&) {
      if (ExitPopup* p = self.get()) p->OnChoice(choice);
    }));
  };
  button(ui->ExitBtn, 0);
  button(ui->AgainBtn, 1);
  button(ui->ContinueBtn, 2);
  return &popup;
}

void ExitPopup::OnChoice(int choice) {
  // A second press in the same frame finds the callback spent.
  auto callback = std::move(m_callback);
  m_callback = nullptr;
  core::WeakRef<ViewCom::UI_ExitPopup> ui = UI_ExitPopup;
  if (callback) callback(choice);
  // The callback may have destroyed the HUD; only the weak handle is read from here on.
  if (ViewCom::UI_ExitPopup* shown = ui.get(); shown && !shown->isDisposed()) {
    UIManager::Instance().remove(shown);
    shown->dispose();
  }
}
