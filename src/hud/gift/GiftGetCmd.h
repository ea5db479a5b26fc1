#pragma once
// The gift claim's command: the station hands it the chosen gift before it
// opens the claim window, which reads the gift from the model only.

#include "hud/gift/GiftGetProxy.h"

class GiftGetCmd : public GiftGetProxy {
 public:
  GiftGetCmd() : GiftGetProxy(false) {}
  static GiftGetCmd& inst();                           // made on first use

  /// Stores the gift, the diamond change (minus the diamonds needed) and the
  /// card; an open claim window redraws with them.
  static void SetGift(Vesk::API::GiftVo myGiftVo, int cost, ContentRef<MapNode> mapNode);
};
