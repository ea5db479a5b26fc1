#pragma once
// The new-address form: contact name, phone number, a province / city /
// district choice over AddressMgr's region tree, and the street address,
// full screen on the top layer. The region panel walks the levels forward
// (a province opens its cities, a city its districts, a district stays) and
// its tabs walk back, clearing the levels below. Done sends the address only
// once a district is chosen; the texts go as typed, the server judges them.
// On success the address list is reloaded for every listener and the form
// closes; a refusal keeps the form with what was typed.
//
// Two twins share one implementation: AddAddressPopup (opened from the
// settings page's list) and AddAddressPopupH (from the gift claim window's
// list); only the UI item differs. A popup view: it lives as long as its
// component.

#include <optional>
#include <string>
#include <vector>

#include "hud/popups/PopupProxy.h"
#include "platform/gui/EventListener.h"
#include "server/api/catalogue/GetCityRequest.h"

namespace gui {
class UIObject;
}
namespace ViewCom {
class UI_AddAddress;
class UI_AddAddressH;
}  // namespace ViewCom
namespace Vesk::API {
struct CreateNewAddressResponse;
}

/// The form's behaviour over its UI item `UI`; `Self` is the twin, so that
/// Open() makes and returns it.
template <class Self, class UI>
class AddressForm : public ProxyView<PopupProxy> {
 public:
  using CityVo = Vesk::API::CityVo;
  static constexpr int kLevels = 4;  // province, city, district, and a fourth level no list fills

  std::vector<int> address{0, -1, -1, -1};  // the chosen position in each level's list, -1 for none
  std::vector<CityVo> Current;              // the entries the list shows now
  std::optional<CityVo> province, city, block;
  UI* m_ui = nullptr;                       // its component (owns this popup)

  void update() override;  // the chosen records, the tabs, the region texts and the list
  void destroy() override {}

  void onBtnClick(gui::EventContext& context);               // a level tab: back to that level
  void onAddressInfosClickItem(gui::EventContext& context);  // an entry: chosen, then the next level
  void RenderAddressInfosItem(int index, gui::UIObject& item);
  void onAddAddressClick(gui::EventContext& context);        // shows the region panel
  void onCloseClick(gui::EventContext& context);             // hides the region panel
  void onDoneClick(gui::EventContext& context);              // sends the address once a district is chosen
  void OnConnectCreateNewAddressSuccessed(const Vesk::API::CreateNewAddressResponse& reply);
  void onBackClick(gui::EventContext& context);              // closes the form
  void onBuyBtnClick(gui::EventContext&) {}  // kept for the layout's buy button; attached to nothing

 protected:
  AddressForm() = default;
  static Self* Open();  // builds and shows the form (null without the package)

 private:
  void OpenLevel(int level);  // a tap on tab `level`
  void Close();
};

class AddAddressPopup : public AddressForm<AddAddressPopup, ViewCom::UI_AddAddress> {
 public:
  /// Opens the form of the settings page's list; the result lives while it is shown.
  static AddAddressPopup* Show();
};

class AddAddressPopupH : public AddressForm<AddAddressPopupH, ViewCom::UI_AddAddressH> {
 public:
  /// Opens the form of the gift claim window's list; the result lives while it is shown.
  static AddAddressPopupH* Show();
};
