/*
 * Builds the popup, puts it on the top layer and ties its two buttons to transitions, passing over
 * any child or transition the component lacks.
 */
#include "hud/setting/AlbumPopupView.h"

#include <memory>

#include "framework/ui/UIManager.h"

AlbumPopupView* AlbumPopupView::Show(int type) {
  ViewCom::UI_AdvertisementPopup* ui = ViewCom::UI_AdvertisementPopup::CreateInstance();
  if (!ui) return nullptr;
  auto owned = std::make_unique<AlbumPopupView>();
  AlbumPopupView* view = owned.get();
  view->ui = ui;
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  if (ui->Content && ui->Content->c1) ui->Content->c1->setSelectedIndex(type);
  if (ui->mr) ui->mr->play();
  if (ui->Content && ui->Content->Close)
    ui->Content->Close->onClick().add(gui::EventHandler::bind(view, &AlbumPopupView::OnClose));
  if (ui->GiftBtn) ui->GiftBtn->onClick().add(gui::EventHandler::bind(view, &AlbumPopupView::OnGift));
  // The component takes over the view here; the raw pointer bound above and returned below stays
  // valid, since moving the unique_ptr does not move the object.
  ui->own(std::move(owned));
  return view;
}

void AlbumPopupView::OnClose(gui::EventContext&) {
  if (ui && ui->sx) ui->sx->play();
}

void AlbumPopupView::OnGift(gui::EventContext&) {
  if (ui && ui->fd) ui->fd->play();
}
