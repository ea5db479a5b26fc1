// The slide check before the payment page: the knob is dragged along the
// bar, whose fill follows it; let go at nine tenths or more, the check
// passes. The knob always returns to its start.

#include "hud/shop/ShoppingCourseUI.h"
#include "hud/shop/ShoppingCourseView.h"
#include "platform/core/Handler.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"

namespace {

constexpr float kPassFill = 0.9f;

}  // namespace

void ShoppingCourseView::SetUpSlide() {
  ViewCom::UI_ShoppingCourse* ui = Ui();
  if (!ui || !ui->MaskImg || !ui->VerifyBtn) return;
  gui::UIImage& bar = *ui->MaskImg;
  gui::UIObject& knob = *ui->VerifyBtn;
  bar.setFillAmount(0);
  InitDragPos = {knob.x(), knob.y()};
  knob.setDraggable(true);
  knob.setDragBounds(gui::Rect{bar.x(), bar.y(), bar.width() + knob.width(), knob.height()});
  knob.onTouchMove().add(gui::EventHandler::bind(this, &ShoppingCourseView::OnVerifyMove));
  knob.onTouchEnd().add(gui::EventHandler::bind(this, &ShoppingCourseView::OnVerifyEnd));
}

float ShoppingCourseView::KnobFill() const {
  ViewCom::UI_ShoppingCourse* ui = Ui();
  if (!ui || !ui->MaskImg || !ui->VerifyBtn || ui->MaskImg->width() <= 0) return 0;
  return (ui->VerifyBtn->x() - ui->MaskImg->x()) / ui->MaskImg->width();
}

void ShoppingCourseView::OnVerifyMove(gui::EventContext&) {
  if (ViewCom::UI_ShoppingCourse* ui = Ui(); ui && ui->MaskImg) ui->MaskImg->setFillAmount(KnobFill());
}

void ShoppingCourseView::OnVerifyEnd(gui::EventContext&) {
  ViewCom::UI_ShoppingCourse* ui = Ui();
  if (!ui || !ui->MaskImg || !ui->VerifyBtn) return;
  if (KnobFill() >= kPassFill) {
    if (ui->YanZheng) ui->YanZheng->setSelectedPage("关闭");
    SelectPage("支付");
    ui->MaskImg->setFillAmount(0);
  }
  ui->VerifyBtn->setXY(InitDragPos.x, InitDragPos.y);
  ui->MaskImg->setFillAmount(KnobFill());
}
