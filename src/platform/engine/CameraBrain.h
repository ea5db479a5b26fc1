#pragma once
// The brain on a real camera: at the end of every frame in which it is
// active and enabled it updates the live virtual camera (VirtualCamera::live)
// and puts its own object at that camera's world pose. It runs after every
// update, routine, tween and timer of the frame, so the pose it copies is the
// frame's last. Switching from one live camera to another follows the
// default blend; this system cuts (the new pose at once).

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameService.h"

namespace engine {

class VirtualCamera;

/// How a brain goes from one live camera to the next.
struct CameraBlend {
  enum class Style { Cut };
  Style style = Style::Cut;
  float seconds = 0;
};

class CameraBrain : public Component {
 public:
  CameraBrain();
  ~CameraBrain() override;

  CameraBlend defaultBlend;

  /// The camera whose pose was copied last; null before the first copy or once it is gone.
  VirtualCamera* activeCamera() const { return m_active.get(); }
  /// Updates the live camera and copies its pose now (what the end of the frame does).
  void updateNow();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  class Service final : public FrameService {
   public:
    explicit Service(CameraBrain& brain) : m_brain(brain) {}
    void endOfFrame() override { m_brain.updateNow(); }

   private:
    CameraBrain& m_brain;
  };

  Service m_service{*this};
  bool m_registered = false;
  core::WeakRef<VirtualCamera> m_active;
};

}  // namespace engine
