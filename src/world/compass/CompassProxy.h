#pragma once
// The prize wheel's group: the command, the window's view, the scene-object
// adapter, and the model that holds the wheel card being played and the
// award of each of its sectors for the whole run (each wheel card sets them
// anew).

#include <optional>
#include <vector>

#include "content/ContentRef.h"
#include "content/MapNode.h"
#include "content/MapNodeContent.h"
#include "framework/proxy/IModel.h"
#include "framework/proxy/Proxy.h"
#include "server/api/catalogue/GetTurntableRequest.h"

class CompassModel : public IModel {
 public:
  int PlayedCount = 0;                                  // spins used on the card, at most CompassCmd::TotalCount
  ContentRef<MapNode> CurrentCard;                      // the wheel card
  ContentRef<MapNodeContentTurntable> CurrentCardContent;   // its content; tid is the wheel's number as text
  /// The award of each sector, index = sector; an absent entry is an empty sector.
  std::vector<std::optional<Vesk::API::TurntableAwardVo>> turntableAwardVos;
};

class CompassProxy : public Proxy {
 public:
  CompassModel* model() { return getModel<CompassModel>(); }

 protected:
  explicit CompassProxy(bool isView) : Proxy("CompassProxy", isView) {}
};
