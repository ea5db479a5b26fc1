/*
 * Builds the popup as an object owned by its own component, so disposing the component ends both.
 * The back button holds the popup weakly and leads to OnBack.
 */
#include "missions/CoursePopup.h"

#include <memory>

#include "framework/ui/UIManager.h"
#include "platform/gui/EventListener.h"

CoursePopup* CoursePopup::Show() {
  ViewCom::UI_CoursePopup* ui = ViewCom::UI_CoursePopup::CreateInstance();
  if (!ui) return nullptr;
  CoursePopup& popup = ui->own(std::unique_ptr<CoursePopup>(new CoursePopup()));
  popup.UI_CoursePopup = ui;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  core::WeakRef<CoursePopup> self(&popup);
  if (ui->Back)
    ui->Back->onClick().add(gui::EventHandler([self](gui::EventContext&) {
      if (CoursePopup* p = self.get()) p->OnBack();
    }));
  return &popup;
}

void CoursePopup::OnBack() {
  ViewCom::UI_CoursePopup* ui = UI_CoursePopup.get();
  // A second tap before the end of the frame finds the component already disposed and stops here.
  if (!ui || ui->isDisposed()) return;
  UIManager::Instance().remove(ui);
  // This object is freed with its component at the end of the frame.
  ui->dispose();
}
