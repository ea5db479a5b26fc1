/*
 * Show puts the station on screen, asks the server for the gifts and starts the music. The reply
 * fills myGiftVos and sets the list's count, after which RenderListItem draws each row from that
 * vector by index. The exchange button carries the same index back to onExchangBtnClick, which
 * checks the diamonds and passes the gift, its negative cost and the card to GiftGetCmd before
 * opening the claim window. Both kinds of request failure meet in ShowFailure, whose alert closes
 * the station.
 */
#include "hud/popups/GiftPopup.h"

#include <any>
#include <memory>
#include <utility>

#include "content/MapNodeState.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "hud/gift/GiftGetCmd.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/popups/AlertView.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/GiftIcon.h"
#include "server/api/NetDefine.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_MyGiftItem.h"
#include "world/map/MapCmd.h"

using Vesk::API::GetGiftsRequest;
using Vesk::API::GetGiftsResponse;

namespace {

// Without a user record the balance counts as 0, so a gift costing one diamond or more is refused.
int userDiamonds() {
  auto& user = UserInfo::myUserData();
  return user ? user->diamond : 0;
}

}  // namespace

GiftPopup* GiftPopup::Show(ContentRef<MapNode> mapNode) {
  ViewCom::UI_GiftPopupH* ui = ViewCom::UI_GiftPopupH::CreateInstance();
  if (!ui) {
    core::Log::error("[GiftPopup] no station component");
    return nullptr;
  }
  GiftPopup& popup = ui->own(std::unique_ptr<GiftPopup>(new GiftPopup()));
  popup.UI_GiftPopup = ui;
  popup.m_MapNode = std::move(mapNode);
  ui->makeFullScreen();
  UIManager::Instance().add(ui, EUIDepth::ui);
  popup.onlySingle(ui);
  if (ui->Gifts) {
    ui->Gifts->setVirtual();
    // The component owns both the list and this view, so the renderer holds the view weakly and
    // draws nothing once it is gone.
    core::WeakRef<GiftPopup> self(&popup);
    ui->Gifts->itemRenderer = [self](int index, gui::UIObject& item) {
      if (GiftPopup* p = self.get()) p->RenderListItem(index, item);
    };
  }
  if (ui->Back1) ui->Back1->onClick().add(gui::EventHandler::bind(&popup, &GiftPopup::onBack1Click));
  popup.GetMyGifts();
  SoundMgr::Instance().PlayBackGround(Music, 1.0f);
  // Set once the music has been started, so that destroy knows there is something to stop.
  popup.m_musicOn = true;
  return &popup;
}

void GiftPopup::update() {
  if (UI_GiftPopup && UI_GiftPopup->DiamondTxt) UI_GiftPopup->DiamondTxt->setText(std::to_string(userDiamonds()));
}

void GiftPopup::destroy() {
  // A repeated call returns here and cannot stop background music that another screen has started
  // since.
  if (!m_musicOn) return;
  m_musicOn = false;
  SoundMgr::Instance().StopBackGround();
}

// The back button and the failure alert can both lead here; the later one finds the component
// disposed and returns.
void GiftPopup::close() {
  ViewCom::UI_GiftPopupH* ui = UI_GiftPopup;
  if (!ui || ui->isDisposed()) return;
  UIManager::Instance().remove(ui);
  ui->dispose();
  destroyView();
}

void GiftPopup::GetMyGifts() {
  int unit = 0;
  // A card that no longer exists leaves the unit at 0, and the request is still sent.
  if (auto card = m_MapNode.lock()) unit = card->unit;
  auto request = std::make_shared<GetGiftsRequest>(MapCmd::inst().GetGradeID(), unit);
  request->OnConnectSuccessed.add(core::Handler<const GetGiftsResponse&>::bind(this, &GiftPopup::OnGifts));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &GiftPopup::OnGiftsFailed));
  request->Connect();
}

void GiftPopup::OnGifts(const GetGiftsResponse& reply) {
  // A completed connection can still carry an error code, so the reply is checked before its list
  // replaces the old one.
  if (!reply.isSuccessed()) {
    core::Log::error(core::format("[ConnectSuccessed] GetMyGifts Unknown Error, Code {0}", reply.code));
    ShowFailure(reply.code);
    return;
  }
  // The vector is replaced before the count is set, because the rows drawn for the new count read
  // from it.
  myGiftVos = reply.data.data_list;
  core::Log::info(core::format("[ConnectSuccessed] GetMyGifts Count: {0}", myGiftVos.size()));
  if (UI_GiftPopup && UI_GiftPopup->Gifts) UI_GiftPopup->Gifts->setNumItems(static_cast<int>(myGiftVos.size()));
}

void GiftPopup::OnGiftsFailed(int code, const std::string& msg) {
  core::Log::error(core::format("[ConnectFailed] GetMyGifts {0}", msg));
  ShowFailure(code);
}

void GiftPopup::ShowFailure(int code) {
  // The alert belongs to its own component and may outlast the station, hence the weak reference
  // in its callback.
  core::WeakRef<GiftPopup> self(this);
  AlertView::Show(NetDefine::FailureText(code, "礼品驿站获取失败 {0}"),
                  [self](int) {
                    if (GiftPopup* p = self.get()) p->close();
                  });
}

void GiftPopup::RenderListItem(int index, gui::UIObject& item) {
  auto* row = dynamic_cast<ViewCom::UI_MyGiftItem*>(&item);
  if (!row || index < 0 || index >= static_cast<int>(myGiftVos.size())) return;
  const GiftVo& gift = myGiftVos[static_cast<std::size_t>(index)];
  if (row->Icons && row->Icons->Loader) row->Icons->Loader->setUrl(GiftIconUrl(gift.md5));
  if (row->title) row->title->setText(gift.name);
  // Integer division drops the remainder: a cost_price of 1250 shows 12. The click handler divides
  // in the same way, so the price shown is the price checked.
  if (row->Price) row->Price->setText(std::to_string(gift.cost_price / 100));
  if (gui::UIButton* button = row->ExchangBtn) {
    // A reused item keeps its earlier gift's handler unless it is replaced.
    button->onClick().clear();
    button->onClick().add(gui::EventHandler::bind(this, &GiftPopup::onExchangBtnClick));
    // The index is refreshed on every draw, so a reused row points at the gift it shows now.
    button->setData(index);
    // The card is looked up at drawing time, and one that is gone counts as not unlocked: the
    // button turns grey and takes no touches.
    auto card = m_MapNode.lock();
    const bool open = card && card->state == MapNodeState::Unlocked;
    button->setGrayed(!open);
    button->setTouchable(open);
  }
}

void GiftPopup::onExchangBtnClick(gui::EventContext& context) {
  if (!context.sender) return;
  const int* index = std::any_cast<int>(&context.sender->data());
  if (!index || *index < 0 || *index >= static_cast<int>(myGiftVos.size())) return;
  // A copy, so the rest of the method does not depend on the list keeping this element.
  const GiftVo gift = myGiftVos[static_cast<std::size_t>(*index)];
  const int needed = gift.cost_price / 100;
  // An exact balance is enough: with 12 diamonds a gift of 12 goes through, and with 11 the alert
  // appears.
  if (userDiamonds() < needed) {
    AlertView::Show("你的钻石数量还不够兑换该礼品");
    return;
  }
  // The cost is passed as a change to the balance, so a cost_price of 1250 gives -12. It is handed
  // over before the window opens.
  GiftGetCmd::SetGift(gift, -needed, m_MapNode);
  ModulesManager::instence().open<GiftGetUI>();
}
