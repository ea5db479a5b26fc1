#pragma once
// The end of a card: the child's coins turn into diamonds. The diamond
// ("钻石mc" of "ViewCom") shows in the middle of the screen as soon as the
// effect is made; Start converts the coins (TopCmd::IsCoinFull) and, when a
// diamond was made, fills it over 1 s of game time, one coin flying from
// the coin counter into it on every step of the fill, then, once the fill
// has ended and no coin is in flight any more, moves it to the diamond
// counter in 1 s and uploads there: the diamonds made (TopCmd::SetDiamond)
// and the coins spent (TopCmd::SetMoney). The result is true then, or
// false at once when the coins make no diamond (the diamond goes, nothing
// is uploaded).
//
// Coins fly on real time, the fill runs on game time: while the card is
// paused the fill launches no coin, the coins already out land, and the
// diamond waits for the fill to go on. The move therefore waits for both,
// so the diamonds arrive, and are uploaded, exactly once.
//
// The caller keeps no reference beyond the result: Start hands the effect to
// core::KeepAlive until it ends. Call Start right after making it; an effect
// never started leaves its diamond on the screen.
//
//   bool landed = co_await std::make_shared<DiamondLevelUpEffect>(coinPos, diamondPos)->Start();

#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/KeepAlive.h"
#include "platform/core/Object.h"
#include "platform/core/Pending.h"
#include "ui/ViewCom/UI_ZuanShimc.h"

class DiamondLevelUpEffect : public std::enable_shared_from_this<DiamondLevelUpEffect> {
 public:
  /// Points in UI root coordinates: the coins leave StartPos, the diamond ends at EndPos. Shows the diamond.
  DiamondLevelUpEffect(glm::vec2 StartPos, glm::vec2 EndPos);
  /// Converts the coins and runs the effect; a second call returns the first result.
  std::shared_ptr<core::Pending<bool>> Start();

  std::shared_ptr<core::Pending<bool>> tcs;            // the result, from Start on
  core::WeakRef<ViewCom::UI_ZuanShimc> UI_ZuanShimc;   // the diamond, until the effect disposes it
  glm::vec2 m_StartPos;
  glm::vec2 m_EndPos;
  int DiamondCounter = 0;                              // diamonds made
  int CoinCounter = 0;                                 // coins in flight

 private:
  void onDiamondUpdate(float value);
  void OnCoinLanded();
  void OnFillEnded();
  void MoveWhenSettled();                              // the move, once the fill has ended and every coin is in
  void Arrive();

  bool m_fillEnded = false;
  bool m_moving = false;
  core::KeepAlive::Id m_held = 0;
};
