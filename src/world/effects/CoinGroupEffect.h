#pragma once
// A scatter of coins that pour into one point: each of m_num "CoinGroup"
// items of "ViewCom" starts at the start shifted by a whole number of
// -100 ... 99 pixels on x and on y, half size, all turned alike to face
// along the line from the start to the end (PointToDegree - 90). Each flies
// to the end in 1 to 2 s (its own draw, sine-out) while it grows to full
// size over 2 s (quad-out, the default easing); a coin that lands is
// disposed and plays the given transition of another component once, so n
// coins play it n times. Everything runs on game time.
//
// The caller keeps no reference: start() hands the effect to
// core::KeepAlive until the last coin has landed.
//
//   std::make_shared<CoinGroupEffect>(from, coinIconPos, 8, top->t3)->start();

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "platform/gui/Transition.h"
#include "ui/ViewCom/UI_CoinGroup.h"

class CoinGroupEffect : public std::enable_shared_from_this<CoinGroupEffect> {
 public:
  /// Points in UI root coordinates; transition may be null. A transition whose component is disposed before a
  /// coin lands is no longer played.
  CoinGroupEffect(glm::vec2 start, glm::vec2 end, int num, gui::Transition* transition);
  /// Scatters and flies the coins. Once only. A number of 0 or less does nothing at all.
  void start();

  std::vector<core::WeakRef<ViewCom::UI_CoinGroup>> m_coins;   // every coin created; each empties once disposed
  glm::vec2 m_start;
  glm::vec2 m_end;
  int m_num;
  gui::Transition* m_Transition;   // played once per landing; read only while its owner lives

 private:
  void Landed(const core::WeakRef<ViewCom::UI_CoinGroup>& coin);

  core::WeakRef<gui::UIComponent> m_transitionOwner;
  int m_inFlight = 0;
  bool m_started = false;
  core::KeepAlive::Id m_held = 0;
};
