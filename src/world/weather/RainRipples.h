#pragma once
// Wet ground: keeps an animated ripple surface on the floor under the main
// camera and feeds the weather shaders the global values they read. It
// works on its own while its object is in the scene: each frame it casts
// one ray down from the camera (at most 200 units, layer "Floor" only) and
// puts the surface there, or hides it when no floor is that near; after
// every frame it writes the shaders' time vector from scene time.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine

class RainRipples : public engine::Component {
 public:
  static constexpr float MaxFloorDistance = 200.0f;
  // Global shader values the weather shaders read.
  static constexpr const char* FogModeName = "_WeatherFogMode";
  static constexpr const char* ToneMappingName = "_WeatherToneMapping";
  static constexpr const char* FogShadowName = "_WeatherGlobalFogShadow";
  static constexpr const char* VolumetricCloudShadowName = "_WeatherVolumetricCloudShadow";
  static constexpr const char* CloudShadowName = "_WeatherGlobalCloudShadow";
  static constexpr const char* LightweightPipelineKeyword = "LIGHTWEIGHT_PIPELINE";
  static constexpr const char* DirectionalLightCountName = "_WeatherDirectionalLightCount";
  static constexpr const char* DirectionalLightColorName = "_WeatherDirectionalLightColor0";
  static constexpr const char* TimeName = "_WeatherTime";

  engine::Renderer* AnimatedTextureRenderer = nullptr;          // the surface; the object's own at start
  std::uint32_t AnimatedTextureCollisionMaskBelow = 0;          // ground layers; "Floor" at start
  glm::vec3 AnimatedTextureRendererPositionOffset{0.0f, 0.1f, 0.0f};   // y: lift, z: ahead along the view

  /// Places the surface on the floor below `anchor`, or hides it when none is within 200 units.
  void Position(engine::Transform& anchor);

  std::unique_ptr<engine::Component> clone() const override;

 protected:
  void onAwake() override;
  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  int m_timeId = 0;   // the time vector's id, looked up once
};
