#pragma once
// The gift station of a store card on the course map: a full-screen popup
// on the ui layer, owned by its pane and living as long as that is shown.
// A stand-in until the station is built: the pane is empty, and each
// opening is recorded in calls() as "GiftPopup(card index)" ("none" for an
// absent card).

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/module/StandInCalls.h"
#include "platform/core/Object.h"
#include "platform/gui/UIComponent.h"

class GiftPopup : public core::Object {
 public:
  /// Opens the station of the store card at once; the result lives while it is shown.
  static GiftPopup* Show(ContentRef<MapNode> mapNode);
  static StandInCalls& calls();   // every station opened, in order; emptied with the statics

  void close();                   // takes the pane off the screen; this object goes with it

  ContentRef<MapNode> m_MapNode;                 // the store card
  gui::UIComponent* UI_GiftPopup = nullptr;      // the pane

 private:
  GiftPopup() = default;
};
