// The products: the server's list, what the account owns, and the redraw
// of the chosen product, its units and the product list.

#include <algorithm>
#include <any>
#include <memory>

#include "framework/utils/UtilsText.h"
#include "hud/popups/AlertView.h"
#include "hud/shop/ShoppingCourseSettings.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "hud/shop/ShoppingCourseView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/gui/UILoader.h"
#include "server/api/NetDefine.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"
#include "ui/ViewCom/UI_XuanZeKeJianItem.h"
#include "ui/ViewCom/UI_ygmslt.h"

using Vesk::API::CourseOrderVo;
using Vesk::API::GetCourseOrderRequest;
using Vesk::API::GetCourseOrderResponse;
using Vesk::API::GetCourseSKURequest;
using Vesk::API::GetCourseSKUResponse;
using Vesk::API::SKUVo;

namespace {

void setText(gui::UIObject* field, const std::string& text) {
  if (auto* t = dynamic_cast<gui::UIText*>(field)) t->setText(text);
}

std::string yuan(int fen) { return Utils::PennyToYuan(fen); }

}  // namespace

void ShoppingCourseView::AskProducts() {
  auto request = std::make_shared<GetCourseSKURequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetCourseSKUResponse&>::bind(this, &ShoppingCourseView::OnProducts));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &ShoppingCourseView::OnProductsFailed));
  request->Connect();
}

void ShoppingCourseView::OnProducts(const GetCourseSKUResponse& reply) {
  if (!reply.isSuccessed()) {
    AlertView::Show(core::format("获取课程列表失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetCourseSKU Unknown Error, Code {0}", reply.code));
    return;
  }
  const auto disabled = std::count_if(reply.data.begin(), reply.data.end(), [](const SKUVo& s) { return !s.is_enable; });
  core::Log::info(core::format("data count: {0}", reply.data.size()));
  core::Log::info(core::format("disable count: {0}", disabled));
  ShoppingCourseModel* m = model();
  m->GradeSKUVos.clear();
  m->UnitySKUVos.clear();
  for (const SKUVo& sku : reply.data) {
    if (sku.unit == 0 || (sku.unit == 1 && sku.is_enable)) m->GradeSKUVos.push_back(sku);
    if (sku.is_enable && sku.unit != 0) m->UnitySKUVos.push_back(sku);
  }
  // Stable: products the order cannot tell apart stay in the server's order.
  std::stable_sort(m->GradeSKUVos.begin(), m->GradeSKUVos.end(), [](const SKUVo& a, const SKUVo& b) {
    return a.grade != b.grade ? a.grade < b.grade : a.unit > b.unit;
  });
  refresh();
}

void ShoppingCourseView::OnProductsFailed(int code, const std::string& msg) {
  AlertView::Show(NetDefine::FailureText(code, "获取课程列表失败 {0}"));
  core::Log::error(core::format("[ConnectFailed] GetCourseSKU code {0} msg {1}", code, msg));
}

void ShoppingCourseView::AskOwned() {
  auto request = std::make_shared<GetCourseOrderRequest>();
  request->OnConnectSuccessed.add(core::Handler<const GetCourseOrderResponse&>::bind(this, &ShoppingCourseView::OnOwned));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &ShoppingCourseView::OnOwnedFailed));
  request->Connect();
}

void ShoppingCourseView::OnOwned(const GetCourseOrderResponse& reply) {
  if (!reply.isSuccessed()) {
    // Owning nothing only offers more; a failed read must not block buying.
    core::Log::error(core::format("[ConnectSuccessed] GetCourseOrder Unknown Error, code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  const int paid = ShoppingCourseSettings::PaidStatus();
  m_owned.clear();
  for (const CourseOrderVo& order : reply.data)
    if (order.pay_status == paid) m_owned.emplace(order.grade, order.remark);
  refresh();
}

void ShoppingCourseView::OnOwnedFailed(int code, const std::string& msg) {
  core::Log::error(core::format("[ConnectFailed] GetCourseOrder code {0} msg {1}", code, msg));
}

bool ShoppingCourseView::Owns(const SKUVo& product) {
  if (m_owned.contains({product.grade, product.remark})) return true;
  // A bought whole term holds every unit of its grade.
  for (const SKUVo& grade : model()->GradeSKUVos)
    if (grade.grade == product.grade && grade.unit == 0 && m_owned.contains({grade.grade, grade.remark})) return true;
  return false;
}

void ShoppingCourseView::update() {
  ViewCom::UI_ShoppingCourse* ui = Ui();
  if (!ui) return;
  ShoppingCourseModel* m = model();
  m->Cash = 0;
  std::vector<SKUVo> units;
  if (m->CurrentSKU)
    for (const SKUVo& sku : m->UnitySKUVos)
      if (sku.grade == m->CurrentSKU->grade) units.push_back(sku);
  int listPrice = 0;
  std::string label = "单元";
  int offered = 0;
  for (int n = 1; n <= 6; ++n) {
    gui::UIObject* button = ui->getChild(core::format("Unity{0}", n));
    gui::UIObject* tick = ui->getChild(core::format("gougroup{0}", n));
    if (tick) tick->setVisible(false);
    if (!button) continue;
    button->setTouchable(false);
    button->setVisible(true);
    // Beyond the grade's units a position keeps its grey state and prices.
    if (n > static_cast<int>(units.size())) continue;
    const SKUVo& sku = units[static_cast<std::size_t>(n - 1)];
    setText(ui->getChild(core::format("SP{0}", n)), yuan(sku.source_price));
    setText(ui->getChild(core::format("CP{0}", n)), yuan(sku.activity_price));
    button->setGrayed(true);
    if (Owns(sku)) {
      if (tick) tick->setVisible(true);
      button->setVisible(false);
    } else if (offered == 0) {
      // One unit is sold at a time: the first one not owned.
      offered = n;
      button->setGrayed(false);
      button->setTouchable(true);
      listPrice += sku.source_price;
      m->Cash += sku.activity_price;
      label = core::format("{0}单元", n);
    }
  }
  m->unit = offered;
  if (IsGradeAll || offered == 0) {
    m->unit = 0;
    if (m->CurrentSKU) {
      m->Cash = m->CurrentSKU->activity_price;
      listPrice = m->CurrentSKU->source_price;
    }
    setText(ui->SPAll, yuan(listPrice));
    setText(ui->CPAll, yuan(m->Cash));
    CurSku = m->CurrentSKU;
    label = "整学期";
  } else {
    CurSku = units[static_cast<std::size_t>(offered - 1)];
  }
  if (ui->AllUnityBtn) ui->AllUnityBtn->setSelected(m->unit == 0);
  setText(ui->UnityInfo, label);
  if (ui->BuyCourses) ui->BuyCourses->setNumItems(static_cast<int>(m->GradeSKUVos.size()));
  if (m->CurrentSKU) setText(ui->Grade, m->CurrentSKU->remark);
  for (gui::UIText* cash : {ui->Cash1, ui->CashFail, ui->CashFinaly, ui->CashFinaly1, ui->CashSuccess})
    setText(cash, yuan(m->Cash));
}

void ShoppingCourseView::RenderItem(int index, gui::UIObject& item) {
  const auto& products = model()->GradeSKUVos;
  if (index < 0 || index >= static_cast<int>(products.size())) return;
  const SKUVo& sku = products[static_cast<std::size_t>(index)];
  if (auto* row = dynamic_cast<ViewCom::UI_XuanZeKeJianItem*>(&item)) {
    setText(row->Grade, sku.remark);
    setText(row->Price, yuan(sku.source_price));
    setText(row->Cash, yuan(sku.activity_price));
    if (row->IsTest) row->IsTest->setSelectedIndex(0);
    if (row->Icons && row->Icons->Loader)
      row->Icons->Loader->setTexture(
          gui::Texture::of(engine::Resources::loadTexture(core::format("CourseIcons/{0}{1}", sku.grade, 0))));
    const bool owned = Owns(sku);
    if (row->IsBuyed) row->IsBuyed->setSelectedIndex(owned ? 1 : 0);
    row->setTouchable(!owned);
  }
  item.setData(index);
}

void ShoppingCourseView::OnClickItem(gui::EventContext& context) {
  auto* const* row = std::any_cast<gui::UIObject*>(&context.data);
  if (!row || !*row) return;
  const int* index = std::any_cast<int>(&(*row)->data());
  const auto& products = model()->GradeSKUVos;
  if (!index || *index < 0 || *index >= static_cast<int>(products.size())) return;
  const SKUVo& sku = products[static_cast<std::size_t>(*index)];
  if (Owns(sku)) return;
  model()->CurrentSKU = sku;
  if (ViewCom::UI_ShoppingCourse* ui = Ui(); ui && ui->YanZheng) ui->YanZheng->setSelectedPage("打开");
  IsGradeAll = true;
  refresh();
}
