#pragma once
// The bent flight shared by the coin and the diamond that fly to their HUD
// counters: one item of "ViewCom" steps along the quadratic curve from the
// start through a bend point to the end, once per frame on real time (so it
// flies at time scale 0, while the card is paused). The bend point lies m_r
// pixels from the start in the direction `angle`, a whole number used
// directly as radians, so successive flights bend out in every direction.
// Steps run at t = 1/N ... (N-1)/N on N-1 frames, so the item never sits
// exactly on its end; the N-th frame plays the landing sound (when the look
// names one), disposes the item and only then calls back.
//
// The item's type and the look (names for the log, the landing sound) are
// all that tell the coin from the diamond; CoinEffect and DiamondEffect
// derive from this and add nothing but the item's field name. The caller
// keeps no reference: start() hands the effect to core::KeepAlive until its
// last frame.

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "framework/timers/Timer.h"
#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"

/// What a flight shows and sounds like, apart from the item's type.
struct CurvedFlightLook {
  const char* effect;         // the effect's name, for the log
  const char* item;           // the item's name in "ViewCom", for the log
  const char* landingSound;   // a clip under "Sounds/" played at volume 1 before the item goes; nullptr: none
};

template <class Item>
class CurvedFlight : public std::enable_shared_from_this<CurvedFlight<Item>> {
 public:
  /// Points in UI root coordinates; the callback may be empty.
  CurvedFlight(glm::vec2 start, glm::vec2 end, std::function<void()> callback, CurvedFlightLook look);
  /// Shows the item on the top layer at the start, draws the bend and the step count and flies from the next
  /// frame on. Once only. Without the item the flight still counts, sounds and calls back.
  void start();

  glm::vec2 m_start;
  glm::vec2 m_end;
  int m_num = 1;                      // the next step, 1 ... N
  float m_r = 0;                      // distance of the bend point from the start: 200 ... 399
  int m_defualtNum = 0;               // N, the number of steps: 20 ... 29
  Timer::Ptr timer;                   // fires once per frame while flying
  float angle = 0;                    // direction of the bend point, radians: 135 ... 224
  std::function<void()> m_callback;

 protected:
  core::WeakRef<Item> m_item;         // until the flight disposes it

 private:
  void OnTimer();
  void OnCompleted();

  CurvedFlightLook m_look;
  core::KeepAlive::Id m_held = 0;
};
