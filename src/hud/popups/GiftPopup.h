#pragma once
// The gift station of a store card on the course map: the gifts the server
// offers for the selected grade and the card's unit, each with its picture,
// name and cost in whole diamonds, the child's diamonds, and an exchange
// button per gift that opens the claim window. Full screen on the ui layer;
// a view of the popup group (so a claim's PopupCmd redraws its diamonds),
// owned by its component and living exactly as long as that is shown. Its
// music plays from opening to closing. The diamonds are taken only when a
// claim succeeds, by the claim window.

#include <string>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "hud/popups/PopupProxy.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UIObject.h"
#include "server/api/catalogue/GetGiftsRequest.h"
#include "ui/ViewCom/UI_GiftPopupH.h"

class GiftPopup : public ProxyView<PopupProxy> {
 public:
  using GiftVo = Vesk::API::GiftVo;

  static constexpr const char* Music = "Effects/奖品驿站";

  /// Opens the station of the store card at once; the result lives while it
  /// is shown (null without the package).
  static GiftPopup* Show(ContentRef<MapNode> mapNode);

  ViewCom::UI_GiftPopupH* UI_GiftPopup = nullptr;   // its component (owns this view)
  std::vector<GiftVo> myGiftVos;                    // the last gift list, in the server's order
  ContentRef<MapNode> m_MapNode;                    // the store card

  void update() override;                           // DiamondTxt: the child's diamonds
  void destroy() override;                          // stops the music, however the station went
  void close();                                     // takes the component off and disposes it; once

  void RenderListItem(int index, gui::UIObject& item);
  void onExchangBtnClick(gui::EventContext& context);   // the clicked item's gift, by the index it carries
  void onBack1Click(gui::EventContext&) { close(); }

 private:
  GiftPopup() = default;
  void GetMyGifts();
  void OnGifts(const Vesk::API::GetGiftsResponse& reply);
  void OnGiftsFailed(int code, const std::string& msg);
  void ShowFailure(int code);                       // the alert whose callback closes the station
  bool m_musicOn = false;
};
