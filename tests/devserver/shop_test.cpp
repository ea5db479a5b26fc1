// The course shop from end to end against the development backend, in one
// process: from the home hub's store button, a whole term chosen, the
// slide passed and paid through WeChat; the host answers success once the
// backend has the order paid (as a provider confirms it), so the shop shows
// "支付成功" and the backend records the grade's first card. Opened again,
// the shop shows the term as owned.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "DevServerFixture.h"
#include "framework/module/ModulesManager.h"
#include "platform/core/Dispatcher.h"
#include "framework/ui/LoadingManager.h"
#include "hud/shop/ShoppingCourseUI.h"
#include "hud/shop/ShoppingCourseView.h"
#include "platform/engine/AppEnvironment.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UIRoot.h"
#include "platform/host/ScriptedHost.h"
#include "server/api/UserInfo.h"
#include "server/api/catalogue/UpdateUserNicknameRequest.h"
#include "server/native/NativeConfig.h"
#include "server/native/Social.h"
#include "server/native/UnityToNative.h"
#include "server/version/UpdateResMgr.h"
#include "support/TempFolder.h"
#include "ui/ViewCom/UI_ShoppingCourse.h"
#include "ui/ViewCom/UI_XuanZeKeJianItem.h"
#include "ui/ViewCom/ViewComBinder.h"
#include "world/map/MapUI.h"

namespace {

using namespace devtest;

class ShopOnBackend : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    startServer([](devserver::Options& o) {
      o.storeFolder = SAMPLE_COURSE_STORE;
      o.leaveUnpaid = true;
    });
    engine::AppEnvironment::setPersistentDataPath(device.path());
    ASSERT_NE(gui::UIPackage::addPackage("UI/ViewCom"), nullptr);
    ViewCom::ViewComBinder::BindAll();
    NativeConfig::Configure({});
    host = &host::AndroidHost::install(std::make_unique<host::ScriptedHost>());
    UnityToNative::Init();
    Social::Create();
    login();
    // A child who has filled in the profile form: without a name the hub sends the child there and closes.
    ASSERT_EQ(send<Vesk::API::UpdateUserNicknameRequest>(std::optional<std::string>("小明")).reply.code, 200);
    bool loaded = false;
    TokenMgr::Instance().GetUserInfo([&] { loaded = true; });
    ASSERT_TRUE(eng().runUntil([&] { return loaded; }));
  }
  ModulesManager& modules() { return ModulesManager::instence(); }
  ViewCom::UI_ShoppingCourse* shop() {
    auto* w = modules().getModule<ShoppingCourseUI>();
    return w ? w->UI_ShoppingCourse : nullptr;
  }
  ShoppingCourseView* view() {
    auto* w = modules().getModule<ShoppingCourseUI>();
    return w ? dynamic_cast<ShoppingCourseView*>(w->m_Iview.get()) : nullptr;
  }
  /// The product item of that name, once the list holds it.
  ViewCom::UI_XuanZeKeJianItem* product(const std::string& remark) {
    gui::UIList* list = shop()->BuyCourses;
    for (int i = 0; i < list->numItems(); ++i) {
      auto* row = dynamic_cast<ViewCom::UI_XuanZeKeJianItem*>(list->getChildAt(list->itemIndexToChildIndex(i)));
      if (row && row->Grade->text() == remark) return row;
    }
    return nullptr;
  }
  /// Runs until the open shop's product list and its ownership read have come.
  void waitForTheShop() {
    ASSERT_TRUE(eng().runUntil([&] { return shop() && product("一年级上册·整学期"); }));
    ASSERT_TRUE(eng().runUntil([&] {
      return core::Dispatcher::main().outstandingWork() == 0 && !core::Dispatcher::main().hasQueued() &&
             LoadingManager::Instance().loadingCom() == nullptr;
    }));
    frames(2);
  }

  TempFolder device;
  host::ScriptedHost* host = nullptr;
};

TEST_F(ShopOnBackend, AWholeTermPaidThroughWeChatIsConfirmedUnlockedAndOwned) {
  modules().open<MapUI>();
  ASSERT_TRUE(eng().runUntil(
      [&] {
        const auto& check = UpdateResMgr::Instance().tcs;
        return check && check->isDone() && LoadingManager::Instance().loadingCom() == nullptr;
      },
      30 * 60));
  frames(1);
  MapUI* hub = modules().getModule<MapUI>();
  ASSERT_TRUE(hub && hub->UI_Map && hub->UI_Map->Stroes);
  hub->UI_Map->Stroes->dispatchClick();
  waitForTheShop();
  ASSERT_EQ(product("一年级上册·整学期")->IsBuyed->selectedIndex(), 0);

  product("一年级上册·整学期")->dispatchClick();
  frames(1);
  ASSERT_EQ(shop()->YanZheng->selectedPage(), "打开");
  gui::UIObject& knob = *shop()->VerifyBtn;
  const glm::vec2 from = knob.localToGlobal({knob.width() / 2, knob.height() / 2});
  gui::UIObject* hit = gui::UIRoot::inst().touchBegin(from);
  ASSERT_EQ(hit, &knob) << (hit ? hit->name() + " in " + (hit->parent() ? hit->parent()->name() : "") : "-");
  gui::UIRoot::inst().touchMove(from + glm::vec2{shop()->MaskImg->width(), 0});
  gui::UIRoot::inst().touchEnd(from + glm::vec2{shop()->MaskImg->width(), 0});
  frames(1);
  ASSERT_EQ(shop()->Page->selectedPage(), "支付");
  shop()->PayMode->setSelectedPage("微信");
  shop()->PayBtn->dispatchClick();
  ASSERT_TRUE(eng().runUntil([&] { return !host->callsOf("wxPay").empty(); }));
  const int orderId = view()->OrderId;
  ASSERT_GT(orderId, 0);

  // The provider confirms the payment to the backend, then the host reports success.
  ASSERT_TRUE(server->markOrderPaid(orderId));
  host->sendMessage(Social::ObjectName, "paySuccess");
  ASSERT_TRUE(eng().runUntil([&] { return log.contains("Unlock grade: 10,card: 1"); }));
  EXPECT_EQ(shop()->Page->selectedPage(), "支付成功");
  EXPECT_TRUE(eng().runUntil([&] { return LoadingManager::Instance().loadingCom() == nullptr; }, 30));
  const auto cards = storedProgress(10);
  ASSERT_FALSE(cards.empty());
  EXPECT_EQ(cards.front().first, 1) << "card 1 of the grade recorded on the backend";

  shop()->SuccessFinishBtn->dispatchClick();
  shop()->Close->dispatchClick();
  frames(2);
  ASSERT_EQ(shop(), nullptr);
  ASSERT_TRUE(modules().isOpen<MapUI>()) << "the hub stays under the shop";
  hub->UI_Map->Stroes->dispatchClick();
  waitForTheShop();
  EXPECT_EQ(product("一年级上册·整学期")->IsBuyed->selectedIndex(), 1) << "the term is owned";
  EXPECT_FALSE(product("一年级上册·整学期")->touchable());
}

}  // namespace
