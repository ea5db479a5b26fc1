#pragma once
// The coin-gain burst: "得金币" of "ViewCom" appears on the top layer at the
// start with its "Num" text showing the number of coins, plays its glow
// ("光芒") and its coin ("金币") together, and only when the coin animation
// ends drops to the end in 1.5 s (expo-out, game time: it stands still while
// the card is paused). At arrival the callback runs, then the burst leaves
// the top layer and is disposed.
//
// The caller keeps no reference: start() hands the effect to
// core::KeepAlive until the burst is gone.
//
//   std::make_shared<CoinFall>(from, coinIconPos, 5, [] { ... })->start();

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "ui/ViewCom/UI_DeJinBi.h"

class CoinFall : public std::enable_shared_from_this<CoinFall> {
 public:
  /// Points in UI root coordinates; num is the number shown; the callback may be empty.
  CoinFall(glm::vec2 start, glm::vec2 end, int num, std::function<void()> callback);
  /// Shows the burst, plays its animations and drops it once the coin animation has ended. Once only.
  /// Without the item (or its coin animation) the drop starts at once, so the callback still runs.
  void start();

  glm::vec2 m_start;
  glm::vec2 m_end;
  core::WeakRef<ViewCom::UI_DeJinBi> m_coin;   // until the effect disposes it
  std::function<void()> m_callback;
  int m_num;                                    // the number shown in "Num"

 private:
  void Fly();
  void End();

  core::KeepAlive::Id m_held = 0;
};
