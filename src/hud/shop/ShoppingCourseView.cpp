/*
 * Binds the shop window's controls to the view's handlers, asks for the products and orders, and
 * moves between the window's pages. Clicks either switch a controller page or change IsGradeAll
 * and ask for a redraw. Controls are reached through Ui(), and a missing one is skipped. Close
 * serves both the close button and the back key, and destroy must undo the back key's
 * registration.
 */
#include "hud/shop/ShoppingCourseView.h"

#include <any>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"

namespace {

void onClick(gui::UIObject* button, gui::EventHandler handler) {
  if (button) button->onClick().add(std::move(handler));
}

}  // namespace

ShoppingCourseView::ShoppingCourseView(ShoppingCourseUI* view) : m_view(view) {
  // The model outlives the window; a new opening starts with nothing chosen.
  model()->CurrentSKU.reset();
  model()->Cash = 0;
  model()->unit = 0;
  if (ViewCom::UI_ShoppingCourse* ui = Ui()) {
    onClick(ui->Close, gui::EventHandler::bind(this, &ShoppingCourseView::OnCloseClick));
    onClick(ui->AllUnityBtn, gui::EventHandler::bind(this, &ShoppingCourseView::OnAllUnityClick));
    // The buttons Unity1 to Unity6 carry the data 0 to 5; one that the component lacks is passed
    // over.
    for (int n = 1; n <= 6; ++n) {
      gui::UIObject* button = ui->getChild(core::format("Unity{0}", n));
      if (!button) continue;
      button->setData(n - 1);
      button->onClick().add(gui::EventHandler::bind(this, &ShoppingCourseView::OnUnityClick));
    }
    onClick(ui->Buy, gui::EventHandler::bind(this, &ShoppingCourseView::OnBuyClick));
    onClick(ui->PayBtn, gui::EventHandler::bind(this, &ShoppingCourseView::OnPayClick));
    onClick(ui->SelectUnitbtn, gui::EventHandler::bind(this, &ShoppingCourseView::OnSelectUnitClick));
    onClick(ui->SelectUnityBackBtn, gui::EventHandler::bind(this, &ShoppingCourseView::OnSelectUnitBackClick));
    onClick(ui->SuccessFinishBtn, gui::EventHandler::bind(this, &ShoppingCourseView::OnSuccessFinishClick));
    onClick(ui->FailFinishBtn, gui::EventHandler::bind(this, &ShoppingCourseView::OnFailFinishClick));
    if (ui->BuyCourses) {
      ui->BuyCourses->setVirtual();
      // The list holds the renderer, so it keeps only a weak handle and draws nothing once the
      // view is gone.
      core::WeakRef<ShoppingCourseView> self(this);
      ui->BuyCourses->itemRenderer = [self](int index, gui::UIObject& item) {
        if (ShoppingCourseView* v = self.get()) v->RenderItem(index, item);
      };
      ui->BuyCourses->onClickItem().add(gui::EventHandler::bind(this, &ShoppingCourseView::OnClickItem));
    }
    SetUpSlide();
  }
  AskProducts();
  AskOwned();
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &ShoppingCourseView::Close));
  refresh();
}

ViewCom::UI_ShoppingCourse* ShoppingCourseView::Ui() const { return m_view ? m_view->UI_ShoppingCourse : nullptr; }

void ShoppingCourseView::SelectPage(const std::string& name) {
  if (ViewCom::UI_ShoppingCourse* ui = Ui(); ui && ui->Page) ui->Page->setSelectedPage(name);
}

void ShoppingCourseView::Close() {
  // Leaving during the after-payment work gives it up: the payment page's way out.
  const bool wasConfirming = Confirming();
  // This sets the stage back to None, so Confirming() has to be read before it.
  StopAfterPay();
  ViewCom::UI_ShoppingCourse* ui = Ui();
  // Without a page controller the name counts as "默认", so Close still shuts the window.
  const std::string page = ui && ui->Page ? ui->Page->selectedPage() : std::string("默认");
  OrderId = -1;
  // While a payment is being confirmed the page shown does not matter: the way out is "默认", and
  // the window itself stays open.
  if (wasConfirming || page == "支付" || page == "支付成功") {
    SelectPage("默认");
  } else if (page == "默认") {
    ModulesManager::instence().close<ShoppingCourseUI>(true);
  } else if (page != "支付失败" && ui && ui->Page && ui->Page->selectedIndex() > 0) {
    // Other pages step back by one index, say from 2 to 1. On "支付失败" the page stays, and only the
    // order number is forgotten.
    ui->Page->setSelectedIndex(ui->Page->selectedIndex() - 1);
  }
}

void ShoppingCourseView::OnSuccessFinishClick(gui::EventContext&) {
  SelectPage("默认");
  OrderId = -1;
}

void ShoppingCourseView::OnSelectUnitClick(gui::EventContext&) {
  if (ViewCom::UI_ShoppingCourse* ui = Ui(); ui && ui->XuanZeDanYuan) ui->XuanZeDanYuan->setSelectedPage("打开");
}

void ShoppingCourseView::OnSelectUnitBackClick(gui::EventContext&) {
  if (ViewCom::UI_ShoppingCourse* ui = Ui(); ui && ui->XuanZeDanYuan) ui->XuanZeDanYuan->setSelectedPage("关闭");
}

void ShoppingCourseView::OnAllUnityClick(gui::EventContext&) {
  IsGradeAll = true;
  refresh();
}

void ShoppingCourseView::OnUnityClick(gui::EventContext&) {
  // Only the offered unit's button is touchable, so which one was hit does not matter.
  IsGradeAll = false;
  refresh();
}

void ShoppingCourseView::destroy() {
  StopAfterPay();
  // The same target and method as in the constructor, so that the back key no longer reaches a
  // view that is going away.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &ShoppingCourseView::Close));
}
