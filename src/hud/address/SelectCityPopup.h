#pragma once
// The province-and-city choice of the profile form: two lists over the
// region tree of AddressMgr, full screen on the top layer. It opens on the
// first province with its first city; a touch outside the popup closes it and
// hands the chosen province and the city selected at that moment to the
// callback, once, and only when a province was chosen. A province without
// cities leaves the city list as it was but the city unchosen (none): what
// the list still shows are another province's cities. Taps on the popup
// itself stop there. It lives as long as its component (a popup view).

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "hud/popups/PopupProxy.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"
#include "server/api/catalogue/GetCityRequest.h"
#include "ui/ViewCom/UI_SelectCityPopup.h"

class SelectCityPopup : public ProxyView<PopupProxy> {
 public:
  using CityVo = Vesk::API::CityVo;
  using Callback = std::function<void(const CityVo& province, const std::optional<CityVo>& city)>;

  /// Opens the popup; the result lives while it is shown (null without the
  /// package).
  static SelectCityPopup* Show(Callback callback);

  std::vector<CityVo> Provinces;             // the tree's provinces once loaded
  std::map<int, std::vector<CityVo>> Citys;  // the tree's cities once loaded
  std::optional<CityVo> CurrentProvince;     // the last province tapped
  Callback m_callback;
  ViewCom::UI_SelectCityPopup* UI_SelectCityPopup = nullptr;

  void update() override;  // the provinces, then the first one chosen
  void destroy() override {}

  void onProvincesClickItem(gui::EventContext& context);
  void onCitysClickItem(gui::EventContext&) {}  // the list's own selection is all
  void RenderListProvincesItem(int index, gui::UIObject& item);
  void RenderListCitysItem(int index, gui::UIObject& item);
  void onStageClick(gui::EventContext& context);         // a touch anywhere: closes
                                                         // when it begins outside
  void onUI_SelectCityPopupClick(gui::EventContext&) {}  // taps on the popup stop here

 private:
  SelectCityPopup() = default;
  void ChooseProvince(int index);
  const std::vector<CityVo>* CurrentCitys() const;
};
