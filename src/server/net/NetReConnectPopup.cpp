/*
 * Counts each request, then builds the popup component and ties the retry to its button. Show
 * updates Counter and Previous before the component is created, so a request that finds no
 * component counts too. A click leads to onUpdateClick, which takes the component down and runs
 * the stored callback.
 */
#include "server/net/NetReConnectPopup.h"

#include <memory>
#include <utility>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

NetReConnectPopup* NetReConnectPopup::Show(const std::string& requester, Callback callback) {
  core::registerResetOnce(s_resetRegistered, [] {
    Counter = 0;
    Previous.reset();
  });
  // An empty Previous equals no requester, so the first request gives 0. Four requests by one
  // class give 0, 1, 2, 3; the 3 is suppressed and its callback dropped without being run.
  Counter = Previous == requester ? Counter + 1 : 0;
  Previous = requester;
  if (Counter > MaxInARow) return nullptr;
  ViewCom::UI_WangLuoLianJieShiBai* ui = ViewCom::UI_WangLuoLianJieShiBai::CreateInstance();
  if (!ui) {
    core::Log::error("[NetReConnectPopup] no network-failure component");
    return nullptr;
  }
  NetReConnectPopup& popup = ui->own(std::unique_ptr<NetReConnectPopup>(new NetReConnectPopup()));
  popup.UI_WangLuoLianJieShiBai = ui;
  popup.m_callback = std::move(callback);
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::top);
  core::WeakRef<NetReConnectPopup> self(&popup);
  if (ui->Update) ui->Update->onClick().add(gui::EventHandler::owned(&popup, [self](gui::EventContext&) {
      if (NetReConnectPopup* p = self.get()) p->onUpdateClick();
    }));
  return &popup;
}

void NetReConnectPopup::onUpdateClick() {
  ViewCom::UI_WangLuoLianJieShiBai* ui = UI_WangLuoLianJieShiBai;
  if (!ui || ui->isDisposed()) return;
  // Down first, so a retry that fails again may open the next popup; this
  // object is freed with its component at the end of the frame.
  UIManager::Instance().remove(ui);
  ui->dispose();
  Callback callback = std::move(m_callback);
  if (callback) callback();
}
