#pragma once
// The gift claim's group: the command, the claim window's view and the
// model that carries the chosen gift from the station to the window.

#include <optional>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetGiftsRequest.h"

class GiftGetModel : public IModel {
 public:
  std::optional<Vesk::API::GiftVo> MyGiftVo;   // the gift to claim; none: no gift (cleared with the window)
  int Cost = 0;                                // the change to the child's diamonds: minus the diamonds needed
  ContentRef<::MapNode> MapNode;               // the store card the gift came from

  /// Forgets the gift: the model lives for the run, and a window opened
  /// later from elsewhere must not claim the last station gift again.
  void Clear() {
    MyGiftVo.reset();
    Cost = 0;
    MapNode = {};
  }
};

class GiftGetProxy : public Proxy {
 public:
  GiftGetModel* model() { return getModel<GiftGetModel>(); }

 protected:
  explicit GiftGetProxy(bool isView) : Proxy("GiftGetProxy", isView) {}
};
