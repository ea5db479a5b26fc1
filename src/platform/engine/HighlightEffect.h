#pragma once
// The object-highlighting effect. A HighlightEffect on an object marks it
// (and what is drawn under it) for a coloured highlight; a camera draws
// highlights only when its object carries a HighlightEffectRenderer.
// Nothing is drawn in this build: the components hold the state.

#include <memory>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace engine {

class HighlightEffect : public Component {
 public:
  /// Switches on a constant highlight of this colour at once (no fade).
  void setConstantHighlight(glm::vec4 color);
  /// Switches the highlight off; the component stays.
  void highlightOff() { m_on = false; }
  glm::vec4 color() const { return m_color; }
  /// Whether a highlight is switched on.
  bool isOn() const { return m_on; }

  std::unique_ptr<Component> clone() const override;

 private:
  glm::vec4 m_color{0.0f};
  bool m_on = false;
};

/// On a camera's object: that camera draws the highlights.
class HighlightEffectRenderer : public Component {
 public:
  std::unique_ptr<Component> clone() const override;
};

}  // namespace engine
