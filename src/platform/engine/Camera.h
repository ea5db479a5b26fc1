#pragma once
// A camera on a scene object. Nothing is drawn in this build; a camera
// keeps what decides how it would draw: its depth (cameras with a higher
// depth draw later, over those with a lower one), its projection and the
// layers it draws (its culling mask).
//
// Projection, in the engine's left-handed frame: the camera looks along
// its object's forward (+Z), +X to the right, +Y up; the object's scale is
// ignored. The vertical field of view is in degrees. A camera draws into
// its rect, a part of the screen (the whole of it unless set); the aspect
// is the rect's width over its height in pixels unless set. Viewport
// points run 0..1 from the bottom-left corner of the rect, screen points
// in pixels from the bottom-left of the screen; both carry in z the depth
// along the view in world units, positive in front of the camera. A point behind the camera projects
// mirrored through the centre, as a perspective division by a negative
// depth gives; a point at depth 0 is taken at a tiny positive depth.
//
// A camera with a target texture renders there (render()) and takes its
// aspect from the target's size. Drawing lives outside the engine: a 3D
// renderer installs a render handler. Without one (headless runs) a render
// leaves the target holding the camera's background colour when it clears
// to a colour or the sky (no sky is drawn, the colour stands in for it),
// and leaves the target as it was when it clears only the depth or nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

namespace engine {

/// What a camera clears its picture to before it draws: the sky (the scene's
/// sky material), one colour, only the depth (drawing over the cameras of
/// lower depth), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

/// Where on the screen a camera draws: fractions of the screen's size from
/// its bottom-left corner.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
  bool operator==(const ViewportRect&) const = default;
};

/// A half-line: origin and unit direction.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class RenderTexture;

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  /// Every camera that exists, in order of creation (also those not active).
  static const std::vector<Camera*>& allCameras();

  float depth() const { return m_depth; }
  void setDepth(float depth) { m_depth = depth; }

  float fieldOfView() const { return m_fieldOfView; }          // vertical, degrees
  void setFieldOfView(float degrees) { m_fieldOfView = degrees; }
  float nearClipPlane() const { return m_near; }
  void setNearClipPlane(float distance) { m_near = distance; }
  float farClipPlane() const { return m_far; }
  void setFarClipPlane(float distance) { m_far = distance; }
  bool orthographic() const { return m_orthographic; }
  void setOrthographic(bool on) { m_orthographic = on; }
  float orthographicSize() const { return m_orthographicSize; }  // half the view's height in world units
  void setOrthographicSize(float size) { m_orthographicSize = size; }
  const ViewportRect& rect() const { return m_rect; }
  void setRect(const ViewportRect& rect) { m_rect = rect; }
  /// Width over height: the set aspect, else that of the rect on the current screen.
  float aspect() const;
  void setAspect(float aspect) { m_aspect = aspect; }           // 0 or less: follow the screen
  void resetAspect() { m_aspect = 0; }

  std::uint32_t cullingMask() const { return m_cullingMask; }  // bit n: layer n is drawn
  void setCullingMask(std::uint32_t mask) { m_cullingMask = mask; }
  bool drawsLayer(int layer) const { return (m_cullingMask & Layers::maskOf(layer)) != 0; }

  CameraClearFlags clearFlags() const { return m_clearFlags; }
  void setClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }

  /// The colour a camera clears its picture to (the default is opaque dark blue).
  const Color& backgroundColor() const { return m_backgroundColor; }
  void setBackgroundColor(const Color& color) { m_backgroundColor = color; }

  /// Renders into `target` instead of the screen; null renders to the screen again.
  void setTargetTexture(std::shared_ptr<RenderTexture> target) { m_targetTexture = std::move(target); }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
  /// Renders into the target now (see the header comment for what it holds after); nothing without a target.
  void render();

  /// Draws a camera into its target; true when it drew (a 3D renderer installs one).
  using RenderHandler = std::function<bool(Camera&, RenderTexture&)>;
  /// Makes render() draw through `handler`; an empty one brings back the clear-colour fill.
  static void setRenderHandler(RenderHandler handler);

  /// World space into the camera's frame (x right, y up, z along the view), the object's scale ignored.
  glm::mat4 worldToCameraMatrix() const;
  /// The camera's frame into OpenGL clip space (w = depth for a perspective view); every projection here goes through it.
  glm::mat4 projectionMatrix() const;

  /// A world point in the camera's own frame (x right, y up, z along the view).
  glm::vec3 worldToCameraPoint(glm::vec3 world) const;
  /// A world point as (0..1, 0..1, depth) from the bottom-left of the view.
  glm::vec3 worldToViewportPoint(glm::vec3 world) const;
  /// A world point in screen pixels from the bottom-left, z the depth.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  /// The ray through a screen point (pixels from the bottom-left), from the near clip plane; unit direction.
  Ray screenPointToRay(glm::vec2 screenPoint) const;
  /// Whether a world box lies at least partly inside the view between the clip planes.
  bool intersectsView(const glm::vec3& boxMin, const glm::vec3& boxMax) const;

  /// The first active, enabled camera (in creation order) whose object is
  /// tagged "MainCamera"; null when there is none.
  static Camera* main();

  std::unique_ptr<Component> clone() const override;

 protected:
  void copyCameraTo(Camera& to) const;

 private:
  float m_depth = 0;
  float m_fieldOfView = 60;
  float m_near = 0.3f;
  float m_far = 1000;
  bool m_orthographic = false;
  float m_orthographicSize = 5;
  float m_aspect = 0;
  ViewportRect m_rect;
  std::uint32_t m_cullingMask = Layers::kEverything;
  CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
  Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::shared_ptr<RenderTexture> m_targetTexture;
};

}  // namespace engine
