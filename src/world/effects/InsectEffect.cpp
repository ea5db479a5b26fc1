/*
 * Supplies the picture, start point and flight time of an insect; Init has to run first, because
 * GetUrl turns the index drawn there into an address.
 */
#include "world/effects/InsectEffect.h"

#include <glm/geometric.hpp>
#include <stdexcept>
#include <utility>

#include "framework/utils/UtilsText.h"
#include "platform/gui/UIPackage.h"

InsectEffect::InsectEffect(std::function<void()> callback) : m_callback(std::move(callback)) {}

void InsectEffect::Init() {
  // The upper bound is exclusive: with three names the draw gives 0, 1 or 2, so it stays a valid
  // index.
  Random = Utils::getRandom(0, static_cast<int>(Names.size()));
  EndPoint = {0.0f, 0.0f};
}

std::string InsectEffect::GetUrl() const {
  // Before Init there is no insect: reading Names[-1] would be undefined, so the caller's mistake is reported.
  if (Random < 0 || Random >= static_cast<int>(Names.size()))
    throw std::logic_error("InsectEffect.GetUrl before Init");
  return gui::UIPackage::getItemURL("ViewCom", Names[static_cast<std::size_t>(Random)]);
}

glm::vec2 InsectEffect::GetRandomRectPos() const {
  return {static_cast<float>(Utils::getRandom(1450, 1800)), static_cast<float>(Utils::getRandom(200, 750))};
}

void InsectEffect::End(glm::vec2 endPos) { EndPoint = endPos; }

// Points 600 pixels apart give 3 seconds.
float InsectEffect::GetDuration(glm::vec2 p1, glm::vec2 p2) { return glm::distance(p1, p2) / 200.0f; }
