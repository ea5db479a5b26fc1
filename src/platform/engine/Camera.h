#pragma once
// A camera on a scene object. Nothing is drawn in this build; a camera
// keeps what decides how it would draw: its depth (cameras with a higher
// depth draw later, over those with a lower one).

#include "platform/engine/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float depth() const { return m_depth; }
  void setDepth(float depth) { m_depth = depth; }

 private:
  float m_depth = 0;
};

}  // namespace engine
