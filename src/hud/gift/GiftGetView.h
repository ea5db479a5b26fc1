#pragma once
// The gift claim window's logic: the gift of the model and the child's
// default delivery address (following every address list AddressMgr
// delivers while the window is open), the address list to change or add
// one, and the claim: confirm the exchange, have the gift sent to the
// default address, then take the diamonds. The submit button works once per
// window, whatever the outcome. The server deducts nothing at the claim, so
// the diamonds go through TopCmd::SetDiamond after the gift is sent; a lost
// deduction leaves the balance to the next user record.

#include <optional>
#include <string>
#include <vector>

#include "hud/gift/GiftGetProxy.h"
#include "platform/gui/EventListener.h"
#include "server/api/catalogue/ConfirmGiftRequest.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"
#include "server/api/catalogue/RecieveMyGiftsRequest.h"

class GiftGetUI;

class GiftGetView : public ProxyView<GiftGetProxy> {
 public:
  using AddressVo = Vesk::API::AddressVo;

  static constexpr const char* Course = "商城兑换";

  explicit GiftGetView(GiftGetUI* view);               // binds the buttons, the back key and the address list

  GiftGetUI* m_view;                                   // the window, which owns this view
  std::optional<AddressVo> defualtAddress;             // the default address of the last list, if any

  void update() override;                              // the gift and the default address
  void destroy() override;                             // leaves the address list and the back key; clears the model

  void OnAddresses(const std::vector<AddressVo>& list);   // each list AddressMgr delivers

 private:
  void Close();                                        // closes and destroys the window
  void OpenAddresses();
  void Submit();
  void OnBackClick(gui::EventContext&) { Close(); }
  void OnAddressClick(gui::EventContext&) { OpenAddresses(); }
  void OnSubmitClick(gui::EventContext&) { Submit(); }
  void OnConfirm(const Vesk::API::ConfirmGiftResponse& reply);
  void OnConfirmFailed(int code, const std::string& msg);
  void OnRecieve(const Vesk::API::RecieveMyGiftsResponse& reply);
  void OnRecieveFailed(int code, const std::string& msg);
  void Fail(int code);                                 // loading hidden, the alert of a failed claim
  bool m_submitted = false;
  AddressVo m_claimAddress;                            // where the submitted claim is sent
};
