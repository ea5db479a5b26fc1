/*
 * Each call adds one strike and overwrites the previous strike's time.
 */
#include "world/weather/LightningFlash.h"

#include "platform/engine/Time.h"

void LightningFlash::CallIntenseStrike() {
  ++m_strikes;
  m_lastStrike = engine::Time::time();
}
