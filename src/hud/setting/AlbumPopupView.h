#pragma once
// A full-screen offer popup on the top layer (the new-user campaign card
// of the package): `type` picks the card's page. Close plays the leaving
// transition, the gift button its own; taking the offer does nothing yet.
// Nothing offers it today; it is kept for the campaign pages. The popup
// is owned by its component.

#include "platform/core/Object.h"
#include "ui/ViewCom/UI_AdvertisementPopup.h"

class AlbumPopupView : public core::Object {
 public:
  /// Builds and shows the popup; the result lives while its component does (null without the package).
  static AlbumPopupView* Show(int type);

  ViewCom::UI_AdvertisementPopup* ui = nullptr;

 private:
  void OnClose(gui::EventContext&);
  void OnGift(gui::EventContext&);
};
