#pragma once
// One coin flying from where it was earned to the HUD's coin counter on a
// bent curve (CurvedFlight): "CoinGroup" of "ViewCom", no landing sound.
// The flight counts frames on real time (it flies at time scale 0, while the
// card is paused): one step per frame at t = 1/N ... (N-1)/N, so the coin
// never sits exactly on its end; the N-th frame disposes the coin and only
// then calls back.
//
// The caller keeps no reference: start() hands the effect to
// core::KeepAlive until its last frame.
//
//   std::make_shared<CoinEffect>(from, TopCmd::inst().GetCoinPos(), [] { ... })->start();

#include <functional>
#include <glm/vec2.hpp>

#include "ui/ViewCom/UI_CoinGroup.h"
#include "world/effects/CurvedFlight.h"

class CoinEffect : public CurvedFlight<ViewCom::UI_CoinGroup> {
 public:
  /// Points in UI root coordinates; the callback may be empty. start() (CurvedFlight) shows and flies it.
  CoinEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback);
  CoinEffect(const CoinEffect&) = delete;   // the field below names this object's own item

  core::WeakRef<ViewCom::UI_CoinGroup>& coin = m_item;   // the coin, until the flight disposes it
};
