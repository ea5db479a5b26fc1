/*
 * Keeps a highlight's colour and on flag together: setting a colour also switches it on, and a
 * clone starts with both values copied.
 */
#include "platform/engine/HighlightEffect.h"

namespace engine {

void HighlightEffect::setConstantHighlight(glm::vec4 color) {
  m_color = color;
  m_on = true;
}

std::unique_ptr<Component> HighlightEffect::clone() const {
  auto copy = std::make_unique<HighlightEffect>();
  copy->m_color = m_color;
  copy->m_on = m_on;
  return copy;
}

std::unique_ptr<Component> HighlightEffectRenderer::clone() const { return std::make_unique<HighlightEffectRenderer>(); }

}  // namespace engine
