#pragma once
// A weather effect (rain, snow, a storm) authored as an object template:
// its root carries this component, or a subclass. The courseware's weather
// element keeps the object hidden until shown, then calls Enable with the
// main camera's transform, so the weather travels with the camera; on hide
// it deactivates the object and calls Disable.

#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class Transform;
}

class WeatherBase : public engine::Component {
 public:
  /// Shows the object, makes it a child of parentTransform at local zero
  /// (position and angles), then starts every particle system of the object
  /// and its children and the first audio source found among them.
  virtual void Enable(engine::Transform& parentTransform);
  /// Takes the object out of its parent, to the top level of its scene; its
  /// particles and sound are left to the caller's deactivation.
  virtual void Disable();

  std::unique_ptr<engine::Component> clone() const override { return std::make_unique<WeatherBase>(); }

 protected:
  /// Steps 1 and 2 of Enable: shown, parented at local zero.
  void AttachTo(engine::Transform& parentTransform);
};
