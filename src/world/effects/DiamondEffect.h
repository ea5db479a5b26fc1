#pragma once
// One diamond flying to the HUD's diamond counter: the coin's bent flight
// (CurvedFlight) with "DiamondGroup" of "ViewCom", which plays the sound
// "Effects/zuanshi" at volume 1 as it lands, before it is disposed and the
// callback runs. Like the coin it counts frames on real time and so flies
// on at time scale 0.
//
// The caller keeps no reference: start() hands the effect to
// core::KeepAlive until its last frame.
//
//   std::make_shared<DiamondEffect>(from, diamondIconPos, [] { ... })->start();

#include <functional>
#include <glm/vec2.hpp>

#include "ui/ViewCom/UI_DiamondGroup.h"
#include "world/effects/CurvedFlight.h"

class DiamondEffect : public CurvedFlight<ViewCom::UI_DiamondGroup> {
 public:
  /// Points in UI root coordinates; the callback may be empty. start() (CurvedFlight) shows and flies it.
  DiamondEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback);
  DiamondEffect(const DiamondEffect&) = delete;   // the field below names this object's own item

  core::WeakRef<ViewCom::UI_DiamondGroup>& diamond = m_item;   // the diamond, until the flight disposes it
};
