/*
 * Builds one entry per weather component, each pairing an optional settings check with a function
 * that adds the component to an object. RainRipples alone reads its settings; the others ignore
 * theirs.
 */
#include "world/weather/WeatherComponents.h"

#include <cfloat>
#include <cmath>

#include "content/TemplateInstance.h"
#include "world/weather/LightningFlash.h"
#include "world/weather/RainRipples.h"
#include "world/weather/ThunderAndLightning.h"
#include "world/weather/WeatherBase.h"

namespace WeatherComponents {

namespace {

template <class T>
TemplateInstance::ComponentKind plain() {
  return {nullptr, [](engine::SceneObject& object, const nlohmann::json&) { object.addComponent<T>(); }};
}

// A missing offset is accepted and leaves the component's default in place; a present one must be
// exactly three finite numbers.
bool offsetAcceptable(const nlohmann::json& settings) {
  auto offset = settings.find("positionOffset");
  if (offset == settings.end()) return true;
  if (!offset->is_array() || offset->size() != 3) return false;
  // The bound is tested as a double before the later narrowing to float, so 1e39 is refused; the
  // negated comparison also refuses NaN.
  for (const auto& n : *offset)
    if (!n.is_number() || !(std::abs(n.get<double>()) <= FLT_MAX)) return false;
  return true;
}

}  // namespace

void Register() {
  // RainRipples is registered last, so finding it means the other three are already there.
  if (TemplateInstance::IsComponentRegistered("RainRipples")) return;
  TemplateInstance::RegisterComponent("WeatherBase", plain<WeatherBase>());
  TemplateInstance::RegisterComponent("ThunderAndLightning", plain<ThunderAndLightning>());
  TemplateInstance::RegisterComponent("LightningFlash", plain<LightningFlash>());
  TemplateInstance::RegisterComponent(
      "RainRipples", {offsetAcceptable, [](engine::SceneObject& object, const nlohmann::json& settings) {
                        auto& ripples = object.addComponent<RainRipples>();
                        if (auto offset = settings.find("positionOffset"); offset != settings.end())
                          ripples.AnimatedTextureRendererPositionOffset = {(*offset)[0].get<float>(), (*offset)[1].get<float>(),
                                                                           (*offset)[2].get<float>()};
                      }});
}

}  // namespace WeatherComponents
