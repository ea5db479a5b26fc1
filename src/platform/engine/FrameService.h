#pragma once
// A service that the frame loop calls at fixed points, for layers that
// live beside the scene (the UI toolkit, tweens): beginFrame() once input
// and a screen switch have applied, before physics and update (so updates
// see a UI that matches the screen); tick() after lateUpdate, with the
// frame's timers and tweens; and endOfFrame() after deferred destruction. Register with Engine::addFrameService; the service must
// outlive its registration.

namespace engine {

class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void beginFrame() {}    // after input and the screen switch, before physics and update
  virtual void tick() {}          // after lateUpdate
  virtual void endOfFrame() {}    // after the scene's deferred destruction
};

}  // namespace engine
