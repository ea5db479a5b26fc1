/*
 * Runs the claim window from the gift in the model and the address lists broadcast by AddressMgr.
 * Each list goes through OnAddresses(), which picks the default and asks for a redraw by update().
 * Submit() starts a chain of two requests: ConfirmGift first, and only after its success
 * RecieveMyGifts with the address remembered at submit. The diamonds change at the end of that
 * chain, while the failures of a request lead to an alert. destroy() undoes the constructor's
 * registrations.
 */
#include "hud/gift/GiftGetView.h"

#include <memory>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/ui/LoadingManager.h"
#include "hud/address/AddressPopup.h"
#include "hud/gift/GiftGetUI.h"
#include "hud/popups/AlertView.h"
#include "hud/popups/PopupProxy.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/address/AddressMgr.h"
#include "server/api/GiftIcon.h"
#include "server/api/NetDefine.h"
#include "server/api/UserInfo.h"
#include "world/map/MapCmd.h"

using Vesk::API::ConfirmGiftRequest;
using Vesk::API::ConfirmGiftResponse;
using Vesk::API::RecieveMyGiftsRequest;
using Vesk::API::RecieveMyGiftsResponse;

namespace {

// Lets callers pass a field the layout may lack; a null one is skipped.
void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

using AddressHandler = core::Handler<const std::vector<Vesk::API::AddressVo>&>;

}  // namespace

GiftGetView::GiftGetView(GiftGetUI* view) : m_view(view) {
  if (ViewCom::UI_GiftGetH* ui = view->UI_GiftGet) {
    if (ui->Back) ui->Back->onClick().add(gui::EventHandler::bind(this, &GiftGetView::OnBackClick));
    if (ui->AddAddressBtn) ui->AddAddressBtn->onClick().add(gui::EventHandler::bind(this, &GiftGetView::OnAddressClick));
    if (ui->ChangeAddress) ui->ChangeAddress->onClick().add(gui::EventHandler::bind(this, &GiftGetView::OnAddressClick));
    if (ui->SubmitBtn) ui->SubmitBtn->onClick().add(gui::EventHandler::bind(this, &GiftGetView::OnSubmitClick));
  }
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &GiftGetView::Close));
  // Subscribed before the list is requested, so the answer reaches this view however soon it
  // comes.
  AddressMgr::Instance().UserAddressComplete.add(AddressHandler::bind(this, &GiftGetView::OnAddresses));
  AddressMgr::Instance().GetUserAddress();
}

void GiftGetView::Close() { ModulesManager::instence().close<GiftGetUI>(true); }

void GiftGetView::OpenAddresses() { AddressPopupH::Show(); }

void GiftGetView::OnAddresses(const std::vector<AddressVo>& list) {
  // Cleared first, so that a list without a default leaves nothing to claim with rather than the
  // previous address.
  defualtAddress.reset();
  for (const AddressVo& address : list)
    if (address.is_default) {
      defualtAddress = address;
      break;
    }
  ViewCom::UI_GiftGetH* ui = m_view->UI_GiftGet;
  // The page depends on whether the list is empty, not on a default: with two addresses and no
  // default it is still "有地址" (has an address), and Submit() refuses.
  if (ui && ui->c2) ui->c2->setSelectedPage(list.empty() ? "无地址" : "有地址");
  refresh();
}

void GiftGetView::update() {
  ViewCom::UI_GiftGetH* ui = m_view->UI_GiftGet;
  if (!ui) return;
  if (defualtAddress) {
    setText(ui->Name, defualtAddress->contact_name);
    setText(ui->PhoneNum, defualtAddress->phone_number);
    setText(ui->Address, defualtAddress->detail_address);
  }
  const GiftGetModel* gift = model();
  if (gift->MyGiftVo) {
    if (ui->Loader) ui->Loader->setUrl(GiftIconUrl(gift->MyGiftVo->md5));
    setText(ui->Title, gift->MyGiftVo->name);
    // Cost is the change to the balance, so the sign is turned for display: -30 shows as 30.
    setText(ui->Price, std::to_string(-gift->Cost));
  } else {
    if (ui->Loader) ui->Loader->setUrl("");
    setText(ui->Title, "");
    setText(ui->Price, "");
  }
}

void GiftGetView::Submit() {
  const GiftGetModel* gift = model();
  // This check and the next come before m_submitted is set, so a missing gift or address does not
  // use up the window's one submission.
  if (!gift->MyGiftVo) {
    core::Log::info("[GiftGet] no gift to claim");
    return;
  }
  if (!defualtAddress) {
    AlertView::Show("没有默认地址");
    core::Log::error("没有默认地址");
    return;
  }
  if (m_submitted) return;
  m_submitted = true;
  // A copy, because OnAddresses() may replace the default while the first request is under way.
  m_claimAddress = *defualtAddress;
  if (ViewCom::UI_GiftGetH* ui = m_view->UI_GiftGet; ui && ui->SubmitBtn) {
    ui->SubmitBtn->setGrayed(true);
    ui->SubmitBtn->setTouchable(false);
  }
  // Stays up across both requests; OnRecieve() or Fail() takes it down, so a new way out of the
  // chain must hide it too.
  LoadingManager::Instance().show(Eloading::NeverEndLoading);
  int unit = 0;
  // The model's reference does not guarantee that the card still exists; if it is gone, the claim
  // goes on with unit 0.
  if (auto card = gift->MapNode.lock()) unit = card->unit;
  auto request = std::make_shared<ConfirmGiftRequest>(MapCmd::inst().GetGradeID(), unit, std::string(Course),
                                                      gift->MyGiftVo->id, gift->MyGiftVo->name, gift->MyGiftVo->md5);
  request->OnConnectSuccessed.add(core::Handler<const ConfirmGiftResponse&>::bind(this, &GiftGetView::OnConfirm));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &GiftGetView::OnConfirmFailed));
  request->Connect();
}

// An answer can arrive and still carry a refusal in its code, so the code is checked before the
// second request is made.
void GiftGetView::OnConfirm(const ConfirmGiftResponse& reply) {
  if (!reply.isSuccessed()) {
    core::Log::error(core::format("[ConnectSuccessed] ConfirmGift Unknown Error, Code {0}", reply.code));
    Fail(reply.code);
    return;
  }
  // The address shown at submit, even if a later list moved the default.
  const AddressVo& address = m_claimAddress;
  // This request carries only the address, no gift, so it relies on the confirmation that came
  // before it.
  auto request = std::make_shared<RecieveMyGiftsRequest>(address.id, address.detail_address, address.contact_name,
                                                         address.phone_number);
  request->OnConnectSuccessed.add(core::Handler<const RecieveMyGiftsResponse&>::bind(this, &GiftGetView::OnRecieve));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &GiftGetView::OnRecieveFailed));
  request->Connect();
}

void GiftGetView::OnConfirmFailed(int code, const std::string& msg) {
  core::Log::error(core::format("[ConnectFailed] ConfirmGift code {0} msg {1}", code, msg));
  Fail(code);
}

void GiftGetView::OnRecieve(const RecieveMyGiftsResponse& reply) {
  // Hidden before the code is checked, since the chain ends here with either result.
  LoadingManager::Instance().hide();
  if (!reply.isSuccessed()) {
    core::Log::error(core::format("[ConnectSuccessed] RecieveMyGifts Unknown Error, Code {0}", reply.code));
    AlertView::Show(core::format("兑换礼品失败 {0}", reply.code));
    return;
  }
  const int cost = model()->Cost;
  // Cost is added, not subtracted, because it is already negative: 100 diamonds and a Cost of -30
  // leave 70. Without a user record this step is skipped.
  if (auto& user = UserInfo::myUserData()) user->diamond += cost;
  TopCmd::inst().SetDiamond(cost);
  PopupCmd::inst().execute();
  core::Log::info(core::format("[ConnectSuccessed] RecieveMyGifts {0}", reply.msg));
}

void GiftGetView::OnRecieveFailed(int code, const std::string& msg) {
  core::Log::error(core::format("[ConnectFailed] RecieveMyGifts code {0} msg {1}", code, msg));
  Fail(code);
}

void GiftGetView::Fail(int code) {
  LoadingManager::Instance().hide();
  AlertView::Show(NetDefine::FailureText(code, "兑换礼品失败 {0}"));
}

void GiftGetView::destroy() {
  // Binding the same object and method again names the handler added in the constructor; the two
  // must stay alike for the removal to find it.
  AddressMgr::Instance().UserAddressComplete.removeAll(AddressHandler::bind(this, &GiftGetView::OnAddresses));
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &GiftGetView::Close));
  model()->Clear();
}
