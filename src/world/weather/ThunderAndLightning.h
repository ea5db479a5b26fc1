#pragma once
// The thunderstorm: instead of plain particles it drives the lightning of
// its object (LightningFlash), one strike at Enable and one every 2 s of
// game time after, until Disable.

#include "platform/engine/Routine.h"
#include "world/weather/WeatherBase.h"

class ThunderAndLightning : public WeatherBase {
 public:
  static constexpr double StrikeInterval = 2.0;   // seconds of game time

  /// Shown and parented at local zero, then a strike at once and every 2 s.
  void Enable(engine::Transform& parentTransform) override;
  /// Out of its parent; the strikes stop.
  void Disable() override;
  /// One intense strike of the object's lightning (nothing without one).
  void OnLightningTimer();

  bool IsStriking() const { return !m_timer.isDone(); }

  std::unique_ptr<engine::Component> clone() const override { return std::make_unique<ThunderAndLightning>(); }

 private:
  static engine::Routine Repeat(core::WeakRef<ThunderAndLightning> self);

  engine::RoutineHandle m_timer;
};
