#pragma once
// Shared set-up of the course shop tests: the home hub's scripted loopback
// server (products, orders, payment, the user record and the first card
// are scripted per test), a scripted host that records the payment calls,
// and helpers that open the shop, read its screen and drive its buttons.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HomeHubFixture.h"
#include "hud/shop/ShoppingCourseCmd.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "hud/shop/ShoppingCourseView.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/gui/UIRoot.h"
#include "platform/host/ScriptedHost.h"
#include "server/native/NativeConfig.h"
#include "server/native/Social.h"
#include "server/native/UnityToNative.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"
#include "ui/ViewCom/UI_XuanZeKeJianItem.h"

namespace shop_test {

using namespace home_hub_test;

inline constexpr const char* kSkuPath = "/api/v1/course_price";
inline constexpr const char* kOrderPath = "/api/v1/course_order";
inline constexpr const char* kPayPath = "/api/v1/pay/order";
inline constexpr const char* kProgressPath = "/api/v1/course_progress";

/// One product record of the server.
inline std::string sku(int id, int grade, int unit, const std::string& remark, int source, int activity,
                       bool enabled = true) {
  return core::format(R"({"id":{0},"source_price":{1},"activity_price":{2},"course":"英语","grade":{3},"unit":{4},)"
                      R"("remark":"{5}","is_enable":{6}})",
                      id, source, activity, grade, unit, remark, enabled ? "true" : "false");
}

/// One order record of the server.
inline std::string order(int id, int grade, int unit, const std::string& remark, int deal, int payStatus) {
  return core::format(R"({"id":{0},"order_number":"N{0}","source_price":{1},"deal_price":{1},"course":"英语",)"
                      R"("grade":{2},"unit":{3},"remark":"{4}","app_user_id":7,"pay_type":1,"pay_status":{5}})",
                      id, deal, grade, unit, remark, payStatus);
}

inline std::string array(const std::vector<std::string>& records) {
  std::string list;
  for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
  return "[" + list + "]";
}

/// A grade of two years' first term with its whole term and six units (unit 3 first: server order is not unit order).
inline std::vector<std::string> gradeTwenty() {
  return {sku(1, 20, 0, "二年级上册", 19900, 9900), sku(2, 20, 3, "二上第三单元", 3300, 1800),
          sku(3, 20, 1, "二上第一单元", 3100, 1600), sku(4, 20, 2, "二上第二单元", 3200, 1700),
          sku(5, 20, 4, "二上第四单元", 3400, 1900), sku(6, 20, 5, "二上第五单元", 3500, 2000),
          sku(7, 20, 6, "二上第六单元", 3600, 2100)};
}

class ShopFixture : public HomeHubFixture {
 protected:
  void SetUp() override {
    HomeHubFixture::SetUp();
    logInLocally();
    NativeConfig::Configure({});
    m_host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    UnityToNative::Init();
    Social::Create();
    orders({});
  }

  host::ScriptedHost& host() { return *m_host; }
  void products(const std::vector<std::string>& records) {
    server->reply("GET", kSkuPath, 200, reply(200, array(records)));
  }
  void orders(const std::vector<std::string>& records) {
    server->reply("GET", kOrderPath, 200, reply(200, array(records)));
  }
  /// Runs until no reply is on its way and nothing waits to be run, then two frames more.
  void settle() {
    ASSERT_TRUE(eng().runUntil([] {
      return core::Dispatcher::main().outstandingWork() == 0 && !core::Dispatcher::main().hasQueued();
    }));
    frames(2);
  }
  /// Opens the shop and runs until its replies came (and `until` holds, when given: replies retried on game time).
  void openShop(const std::function<bool()>& until = {}) {
    modules().open<ShoppingCourseUI>();
    if (until) ASSERT_TRUE(eng().runUntil(until));
    settle();
  }
  ViewCom::UI_ShoppingCourse* ui() {
    ShoppingCourseUI* w = modules().getModule<ShoppingCourseUI>();
    return w ? w->UI_ShoppingCourse : nullptr;
  }
  ShoppingCourseView* view() {
    ShoppingCourseUI* w = modules().getModule<ShoppingCourseUI>();
    return w ? dynamic_cast<ShoppingCourseView*>(w->m_Iview.get()) : nullptr;
  }
  ViewCom::UI_XuanZeKeJianItem* item(int index) {
    gui::UIList* list = ui()->BuyCourses;
    return dynamic_cast<ViewCom::UI_XuanZeKeJianItem*>(list->getChildAt(list->itemIndexToChildIndex(index)));
  }
  std::string text(const std::string& name) {
    auto* t = dynamic_cast<gui::UIText*>(ui()->getChild(name));
    return t ? t->text() : "<none>";
  }
  gui::UIObject* unity(int n) { return ui()->getChild("Unity" + std::to_string(n)); }
  std::string page() { return ui()->Page->selectedPage(); }
  /// Taps product i, then slides the knob to the end of the bar: the payment page.
  void chooseAndPass(int index) {
    item(index)->dispatchClick();
    frames(1);
    ui()->VerifyBtn->setXY(ui()->MaskImg->x() + ui()->MaskImg->width(), ui()->VerifyBtn->y());
    gui::EventContext c;
    ui()->VerifyBtn->onTouchEnd().call(c);
    frames(1);
  }
  /// Pays with what is chosen and runs until every reply came.
  void pay() {
    ui()->PayBtn->dispatchClick();
    settle();
  }
  void payWith(const std::string& mode) { ui()->PayMode->setSelectedPage(mode); }
  /// The host's payment answer, as the bridge delivers it.
  void hostAnswers(const std::string& method) {
    host().sendMessage(Social::ObjectName, method);
    frames(2);
  }
  std::vector<LoopbackServer::Request> sent(const std::string& method, const std::string& path) {
    std::vector<LoopbackServer::Request> found;
    for (const auto& r : server->requests())
      if (r.method == method && r.path == path) found.push_back(r);
    return found;
  }
  void scriptPayment() {
    server->reply("POST", kOrderPath, 200, reply(200, R"({"order_id":41})"));
    server->reply("POST", kPayPath, 200,
                  reply(200, R"({"appid":"wxAPP","noncestr":"NONCE","package":"Sign=WXPay","partnerid":"PARTNER",)"
                             R"("paySign":"SIGN","prepayid":"PREPAY","timestamp":"1710057600","orderString":"ALI-ORDER"})"));
  }

 private:
  host::ScriptedHost* m_host = nullptr;
};

}  // namespace shop_test
