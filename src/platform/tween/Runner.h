#pragma once
// The engine's tween runner: the one list of running tweens, stepped once
// per frame by game time in the frame services' tick. Made on first use for
// the current engine and dropped with the engine's static reset, so a new
// engine starts with no tweens.

#include <cstddef>
#include <vector>

#include "platform/engine/FrameService.h"
#include "platform/tween/Tween.h"

namespace tween {

class Runner final : public engine::FrameService {
 public:
  /// The runner of the current engine; null when no engine exists.
  static Runner* instance();
  ~Runner() override;

  /// Runs `tween` from the next tween update on.
  void add(TweenPtr tween);
  /// Active tweens that are not run by a sequence.
  std::size_t activeCount() const;
  /// Kills the active tweens that write a property of `transform`.
  int killAll(const engine::Transform& transform, bool complete);

  void tick() override;

 private:
  Runner();
  void stepOne(Tween& tween, double delta);

  std::vector<TweenPtr> m_tweens;   // in order of starting
};

}  // namespace tween
