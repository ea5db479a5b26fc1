#pragma once
// The delivery-address list: the user's saved addresses, one of them the
// default (where won gifts are posted), full screen on the top layer. A tap
// on an address makes it the default, its delete button deletes it at once,
// the add button opens the new-address form. Every list reload, by this
// popup or anyone else, arrives through AddressMgr::UserAddressComplete, so
// an open gift claim window learns the new default from the same broadcast.
//
// Two twins share one implementation: AddressPopup (the settings page) and
// AddressPopupH (the gift claim window); only the UI item and the form they
// open differ. The popup is a plain object owned by its component: it leaves
// the broadcast on Back, or when the component is disposed by anyone else.

#include <vector>

#include "platform/core/Handler.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"
#include "server/api/catalogue/GetAllAddressesRequest.h"

namespace gui {
class UIObject;
}
namespace ViewCom {
class UI_AddressPopup;
class UI_AddressPopupH;
}  // namespace ViewCom
namespace Vesk::API {
struct SetDefaultAddressResponse;
struct DeleteAddressResponse;
}  // namespace Vesk::API
class AddAddressPopup;
class AddAddressPopupH;

/// The list's behaviour, over its UI item `UI` and the form `Form` it opens;
/// `Self` is the twin, so that Open() makes and returns it.
template <class Self, class UI, class Form>
class AddressListPopup : public core::Object {
 public:
  using AddressVo = Vesk::API::AddressVo;

  ~AddressListPopup() override;  // leaves the broadcast if still on it

  std::vector<AddressVo> addressVos;  // the last list received
  UI* m_ui = nullptr;                 // its component (owns this popup)

  void RenderAddressInfosItem(int index, gui::UIObject& item);
  void onAddressInfosClickItem(gui::EventContext& context);  // makes the tapped address the default
  void onDeleteBtnClick(gui::EventContext& context);         // deletes that row's address, at once
  void OnConnectSetDefaultAddressSuccessed(const Vesk::API::SetDefaultAddressResponse& reply);
  void OnConnectDeleteAddressSuccessed(const Vesk::API::DeleteAddressResponse& reply);
  void OnConnectGetAllAddressesSuccessed(const std::vector<AddressVo>& list);  // any reload
  void onAddAddressClick(gui::EventContext& context);                         // opens the twin's form
  void onCloseClick(gui::EventContext& context);                              // Back
  void onBuyBtnClick(gui::EventContext&) {}  // kept for the layout's buy button; attached to nothing

 protected:
  static Self* Open();  // builds, shows and asks for the list (null without the package)

 private:
  void Leave();        // unsubscribes from UserAddressComplete
  // Selects the default address's row again: a tap selects its row at once,
  // and a refused default must not leave another address looking chosen.
  void ShowDefault();
  core::Handler<const std::vector<AddressVo>&> m_listener;  // set while subscribed
};

class AddressPopup : public AddressListPopup<AddressPopup, ViewCom::UI_AddressPopup, AddAddressPopup> {
 public:
  /// Opens the list of the settings page; the result lives while it is shown.
  static AddressPopup* Show();
};

class AddressPopupH : public AddressListPopup<AddressPopupH, ViewCom::UI_AddressPopupH, AddAddressPopupH> {
 public:
  /// Opens the list of the gift claim window; the result lives while it is shown.
  static AddressPopupH* Show();
};
