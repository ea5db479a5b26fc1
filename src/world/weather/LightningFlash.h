#pragma once
// The lightning of a thunderstorm object: one call gives one intense strike
// (a flash and its thunder). Nothing is drawn or heard in this build; the
// component counts its strikes and remembers when the last one came.

#include "platform/engine/Component.h"

class LightningFlash : public engine::Component {
 public:
  /// One intense strike now.
  void CallIntenseStrike();
  int StrikeCount() const { return m_strikes; }
  double LastStrikeTime() const { return m_lastStrike; }   // game time; -1 before the first

  std::unique_ptr<engine::Component> clone() const override { return std::make_unique<LightningFlash>(); }

 private:
  int m_strikes = 0;
  double m_lastStrike = -1;
};
