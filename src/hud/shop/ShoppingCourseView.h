#pragma once
// The course shop's logic. A parent picks a product (a grade's whole term,
// or its first unit not yet owned), passes the slide check, places an
// order, and pays through the host's WeChat or Alipay payment. The host's
// word is not proof of payment: after its success the shop reads the
// account's orders until the server shows the order paid, and only then
// shows "支付成功" and opens the grade's first card.
//
// The work is split by job: ShoppingCourseView.cpp (opening, pages and ways
// out), ShoppingCourseProducts.cpp (products, ownership and the redraw),
// ShoppingCourseSlide.cpp (the slide check), ShoppingCourseOrder.cpp (the
// order, its price check and the payment step), ShoppingCourseResult.cpp
// (the host's result, the confirmation and the first card).

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "framework/timers/Timer.h"
#include "hud/shop/ShoppingCourseProxy.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"
#include "server/api/catalogue/GetCourseOrderRequest.h"
#include "server/api/catalogue/UpdateCourseOrderRequest.h"
#include "server/api/catalogue/UpdateCourseProgressRequest.h"
#include "server/api/catalogue/UpdatePayWithAliRequest.h"
#include "server/api/catalogue/UpdatePayWithWXRequest.h"

class ShoppingCourseUI;
namespace ViewCom {
class UI_ShoppingCourse;
}

class ShoppingCourseView : public ProxyView<ShoppingCourseProxy> {
 public:
  explicit ShoppingCourseView(ShoppingCourseUI* view);   // binds the window, asks for products and orders

  ShoppingCourseUI* m_view;                            // the window, which owns this view
  glm::vec2 InitDragPos{0.0f};                         // the knob's place before any drag
  bool IsGradeAll = true;                              // the whole term is chosen (else the offered unit)
  int OrderId = -1;                                    // the placed order; -1 when none
  std::optional<Vesk::API::SKUVo> CurSku;              // what is being bought; none while nothing is chosen

  /// The host's result by page name: "支付失败" shows that page; "支付成功" confirms with the server first.
  void SetPage(const std::string& name);
  void update() override;                              // the redraw of the chosen product and units
  void destroy() override;                             // lets go of the back key; stops the after-payment work

  bool Confirming() const { return m_stage != AfterPay::None; }   // the after-payment work is running

 private:
  enum class AfterPay { None, Reading, UserRecord, FirstCard };

  ViewCom::UI_ShoppingCourse* Ui() const;
  // Opening and ways out.
  void Close();                                        // the close button and the back key, by page
  void SelectPage(const std::string& name);
  void OnCloseClick(gui::EventContext&) { Close(); }
  void OnBuyClick(gui::EventContext&) { SelectPage("支付"); }
  void OnSuccessFinishClick(gui::EventContext&);
  void OnFailFinishClick(gui::EventContext&) { SelectPage("支付"); }
  void OnSelectUnitClick(gui::EventContext&);
  void OnSelectUnitBackClick(gui::EventContext&);
  void OnAllUnityClick(gui::EventContext&);
  void OnUnityClick(gui::EventContext&);
  // Products and ownership.
  void AskProducts();
  void OnProducts(const Vesk::API::GetCourseSKUResponse& reply);
  void OnProductsFailed(int code, const std::string& msg);
  void AskOwned();
  void OnOwned(const Vesk::API::GetCourseOrderResponse& reply);
  void OnOwnedFailed(int code, const std::string& msg);
  bool Owns(const Vesk::API::SKUVo& product);          // a paid order has it, or its grade's whole term
  void RenderItem(int index, gui::UIObject& item);
  void OnClickItem(gui::EventContext& context);
  // The slide check.
  void SetUpSlide();
  float KnobFill() const;
  void OnVerifyMove(gui::EventContext&);
  void OnVerifyEnd(gui::EventContext&);
  // The order and the payment step.
  void OnPayClick(gui::EventContext&);
  void PlaceOrder();
  void OnOrder(const Vesk::API::UpdateCourseOrderResponse& reply);
  void OnOrderFailed(int code, const std::string& msg);
  void CheckOrder(int orderId, int cash);
  void StartPayment(int orderId);
  void PayWithWX(int orderId);
  void PayWithAli(int orderId);
  // The result.
  void ReadPaidOrder();
  void OnPaidOrders(const Vesk::API::GetCourseOrderResponse& reply);
  void OnPaidOrdersFailed(int code, const std::string& msg);
  void Unconfirmed();
  void Confirmed();
  void OnUserRecord();
  void OnUserRecordLate();
  void OnFirstCard(const Vesk::API::UpdateCourseScoreResponse& reply);
  void OnFirstCardFailed(int code, const std::string& msg);
  void StopAfterPay();                                 // timers cancelled, panel hidden, stage none

  std::set<std::pair<int, std::string>> m_owned;      // (grade, remark) of the account's paid orders
  int m_paidOrderId = -1;                              // the order last handed to the host; -1 when none
  int m_paidGrade = 0;                                 // its grade, whose first card a payment opens
  AfterPay m_stage = AfterPay::None;
  int m_reads = 0;                                     // order reads of this confirmation
  Timer::Ptr m_timer;                                  // the next read, or the user record's bound
};
