/*
 * Lists the account's course orders and shows the tapped one in a detail panel, all inside the
 * user page's window. The constructor binds the controls and has MineCmd request the orders; the
 * reply lands in the model shared with MineCmd, whose refresh leads to update(). That sets the row
 * count, and the list calls RenderItem for its rows. A tap copies the order into
 * currentCourseOrder and asks for another refresh, which fills the detail.
 */
#include "hud/mine/BuyedCourseView.h"

#include <any>

#include "content/ConstInfo.h"
#include "framework/device/KeyBoardBackMgr.h"
#include "framework/utils/UtilsText.h"
#include "hud/message/MessageTime.h"
#include "hud/mine/MineCmd.h"
#include "hud/mine/MineUI.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UILoader.h"
#include "ui/ViewCom/UI_YiGouMaimc.h"

using Vesk::API::CourseOrderVo;

namespace {

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

// Gives null when the window, its component or the panel is missing, so callers need only one
// check.
ViewCom::UI_YiGouKeCheng* panel(MineUI* view) {
  return view && view->UI_Mine ? view->UI_Mine->Shoppinged : nullptr;
}

}  // namespace

namespace BuyedCourseTexts {

std::string Unit(int unit) { return unit == 0 ? "全部" : core::format("{0}单元", unit); }

// The empty text is caught first because MessageTime::Text would turn it into "0001/1/1 0:00:00".
std::string Time(const std::string& createdAt) { return createdAt.empty() ? "" : MessageTime::Text(createdAt); }

}  // namespace BuyedCourseTexts

BuyedCourseView::BuyedCourseView(MineUI* view) : m_view(view) {
  if (ViewCom::UI_YiGouKeCheng* ui = panel(view)) {
    if (ui->Close) ui->Close->onClick().add(gui::EventHandler::bind(this, &BuyedCourseView::OnClose));
    if (ui->BuyCourses) {
      ui->BuyCourses->setVirtual();
      // The weak reference keeps the stored renderer from calling into a view that has been
      // destroyed.
      core::WeakRef<BuyedCourseView> self(this);
      ui->BuyCourses->itemRenderer = [self](int index, gui::UIObject& item) {
        if (BuyedCourseView* v = self.get()) v->RenderItem(index, item);
      };
      ui->BuyCourses->onClickItem().add(gui::EventHandler::bind(this, &BuyedCourseView::OnClickItem));
    }
    if (ui->CourseDetailInfo && ui->CourseDetailInfo->Close)
      ui->CourseDetailInfo->Close->onClick().add(gui::EventHandler::bind(this, &BuyedCourseView::OnCloseDetail));
  }
  // The answer does not come back to this view directly: MineCmd stores it in the model and
  // refreshes the group. Until then the panel shows the orders the model already holds.
  MineCmd::inst().GetCourseData2Service();
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &BuyedCourseView::Close));
}

// Only the page changes: the window and this view stay alive, and so does the back-key
// registration until destroy().
void BuyedCourseView::Close() {
  if (m_view && m_view->UI_Mine && m_view->UI_Mine->c1) m_view->UI_Mine->c1->setSelectedIndex(0);
}

void BuyedCourseView::OnCloseDetail(gui::EventContext&) {
  ViewCom::UI_YiGouKeCheng* ui = panel(m_view);
  if (ui && ui->XiangQingDanChuang) ui->XiangQingDanChuang->setSelectedPage("关闭");
}

void BuyedCourseView::RenderItem(int index, gui::UIObject& item) {
  const auto& orders = model()->courseOrderVos;
  if (index < 0 || index >= static_cast<int>(orders.size())) return;
  const CourseOrderVo& order = orders[static_cast<std::size_t>(index)];
  if (auto* row = dynamic_cast<ViewCom::UI_YiGouMaimc*>(&item)) {
    if (row->Icons && row->Icons->Loader)
      row->Icons->Loader->setTexture(
          gui::Texture::of(engine::Resources::loadTexture(core::format("CourseIcons/{0}{1}", order.grade, 0))));
    setText(row->Grade, ConstInfo::GetGrade(order.grade));
    setText(row->Subject, BuyedCourseTexts::Unit(order.unit));
    setText(row->Price, Utils::PennyToYuan(order.source_price));
    setText(row->Cash, Utils::PennyToYuan(order.deal_price));
    setText(row->Detail, order.remark);
    setText(row->Time, BuyedCourseTexts::Time(order.created_at));
  }
  // Rows are recycled, so the index has to be renewed with the contents; OnClickItem finds the
  // order through it.
  item.setData(index);
}

void BuyedCourseView::OnClickItem(gui::EventContext& context) {
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  if (!row || !*row) return;
  const int* index = std::any_cast<int>(&(*row)->data());
  const auto& orders = model()->courseOrderVos;
  // The orders may have been replaced by a shorter list since the row was drawn, hence the second
  // range check.
  if (!index || *index < 0 || *index >= static_cast<int>(orders.size())) return;
  // A copy outlives the model's vector, which MineCmd overwrites as a whole on each successful
  // reply.
  currentCourseOrder = orders[static_cast<std::size_t>(*index)];
  ViewCom::UI_YiGouKeCheng* ui = panel(m_view);
  if (ui && ui->XiangQingDanChuang) ui->XiangQingDanChuang->setSelectedPage("打开");
  refresh();
}

void BuyedCourseView::update() {
  ViewCom::UI_YiGouKeCheng* ui = panel(m_view);
  if (!ui) return;
  const auto& orders = model()->courseOrderVos;
  // State page and row count come before the early return below, so they are right even while no
  // order has been tapped.
  if (ui->GouMaiZhuangTai) ui->GouMaiZhuangTai->setSelectedPage(orders.empty() ? "没有购买课程" : "已有购买课程");
  if (ui->BuyCourses) ui->BuyCourses->setNumItems(static_cast<int>(orders.size()));
  ViewCom::UI_YiGouKeChengDanChuang* detail = ui->CourseDetailInfo;
  if (!currentCourseOrder || !detail) return;
  const CourseOrderVo& order = *currentCourseOrder;
  setText(detail->Grade, ConstInfo::GetGrade(order.grade));
  setText(detail->Subject, std::to_string(order.unit));
  setText(detail->Price, Utils::PennyToYuan(order.source_price));
  setText(detail->Cash, Utils::PennyToYuan(order.deal_price));
  // The saving is taken before conversion, while both prices are still whole pennies: 9900 less
  // 7900 passes 2000 to PennyToYuan.
  setText(detail->Sale, Utils::PennyToYuan(order.source_price - order.deal_price));
  setText(detail->CourseDetail, order.remark);
  setText(detail->Num, order.order_number);
  setText(detail->Time, BuyedCourseTexts::Time(order.created_at));
}

void BuyedCourseView::destroy() {
  // Names the same object and method as the registration in the constructor; change the two
  // together.
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &BuyedCourseView::Close));
}
