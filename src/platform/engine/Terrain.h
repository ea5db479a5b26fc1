#pragma once
// A terrain: a ground surface with a box in the object's local space;
// bounds() is that box in world space, as for renderers.

#include <memory>

#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"

namespace engine {

class Terrain : public Component {
 public:
  /// The local box carried into world space.
  Bounds bounds() const;
  const Bounds& localBounds() const { return m_localBounds; }
  void setLocalBounds(const Bounds& local) { m_localBounds = local; }

  std::unique_ptr<Component> clone() const override;

 private:
  Bounds m_localBounds;
};

}  // namespace engine
