#pragma once
// One coin flying from where it was earned to the HUD's coin counter on a
// bent curve. The bend point lies m_r pixels from the start in the direction
// `angle`, a whole number used directly as radians, so successive coins bend
// out in every direction around the start. The flight counts frames on real
// time (it flies at time scale 0, while the card is paused): one step per
// frame at t = 1/N ... (N-1)/N, so the coin never sits exactly on its end;
// the N-th frame disposes the coin and only then calls back.
//
// The caller keeps no reference: start() hands the effect to
// core::KeepAlive until its last frame.
//
//   std::make_shared<CoinEffect>(from, TopCmd::inst().GetCoinPos(), [] { ... })->start();

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "framework/timers/Timer.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_CoinGroup.h"

class CoinEffect : public std::enable_shared_from_this<CoinEffect> {
 public:
  /// Points in UI root coordinates; the callback may be empty.
  CoinEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback);
  /// Shows the coin ("CoinGroup" of "ViewCom") on the top layer at the start, draws the bend and the step count
  /// and flies from the next frame on. Once only. Without the item the flight still counts and calls back.
  void start();

  glm::vec2 m_start;
  glm::vec2 m_end;
  int m_num = 1;                      // the next step, 1 ... N
  float m_r = 0;                      // distance of the bend point from the start: 200 ... 399
  int m_defualtNum = 0;               // N, the number of steps: 20 ... 29
  Timer::Ptr timer;                   // fires once per frame while flying
  core::WeakRef<ViewCom::UI_CoinGroup> coin;   // until the flight disposes it
  float angle = 0;                    // direction of the bend point, radians: 135 ... 224
  std::function<void()> m_callback;

 private:
  void OnTimer();
  void OnCompleted();

  core::KeepAlive::Id m_held = 0;
};
