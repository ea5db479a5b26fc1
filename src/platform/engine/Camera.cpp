#include "platform/engine/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {

constexpr float kMinDepth = 1e-6f;

// Kept by the cameras themselves, so lookups need not walk every component.
std::vector<Camera*>& registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}

/// A camera's rect in screen pixels.
struct PixelRect {
  float x, y, width, height;
};

PixelRect pixelRect(const ViewportRect& rect, const Screen& screen) {
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// One channel 0..1 as a byte, rounded; values outside are clamped and NaN reads as 0.
std::uint8_t toByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

Camera::RenderHandler& renderHandler() {
  static Camera::RenderHandler handler;
  return handler;
}

}  // namespace

void Camera::setRenderHandler(RenderHandler handler) { renderHandler() = std::move(handler); }

void Camera::render() {
  if (!m_targetTexture) return;
  // The handler may drop itself (or the target may go) while drawing: hold both.
  if (RenderHandler handler = renderHandler()) {
    std::shared_ptr<RenderTexture> target = m_targetTexture;
    if (handler(*this, *target)) return;
  }
  if (m_clearFlags == CameraClearFlags::DepthOnly || m_clearFlags == CameraClearFlags::Nothing) return;
  const Color& c = m_backgroundColor;
  m_targetTexture->fill(Color32{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
}

Camera::Camera() { registry().push_back(this); }

Camera::~Camera() { std::erase(registry(), this); }

const std::vector<Camera*>& Camera::allCameras() { return registry(); }

float Camera::aspect() const {
  if (m_aspect > 0) return m_aspect;
  if (m_targetTexture) {
    if (m_targetTexture->width() <= 0 || m_targetTexture->height() <= 0) return 1.0f;
    return static_cast<float>(m_targetTexture->width()) / static_cast<float>(m_targetTexture->height());
  }
  const PixelRect r = pixelRect(m_rect, engine().screen());
  if (!(r.width > 0) || !(r.height > 0)) return 1.0f;
  return r.width / r.height;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  const glm::quat inverseRotation = glm::inverse(t.rotation());
  glm::mat4 m = glm::mat4_cast(inverseRotation);
  m[3] = glm::vec4(inverseRotation * -t.position(), 1.0f);
  return m;
}

glm::mat4 Camera::projectionMatrix() const {
  // The camera's frame is already GL's normalised device frame (x right,
  // y up, z into the view), so no axis flips; depth maps near..far to -1..1.
  const float a = aspect();
  const float n = m_near, f = m_far;
  const float depthSpan = f != n ? f - n : kMinDepth;
  glm::mat4 m(0.0f);
  if (m_orthographic) {
    const float halfH = m_orthographicSize != 0 ? m_orthographicSize : kMinDepth;
    m[0][0] = 1.0f / (halfH * a);
    m[1][1] = 1.0f / halfH;
    m[2][2] = 2.0f / depthSpan;
    m[3][2] = -(f + n) / depthSpan;
    m[3][3] = 1.0f;
    return m;
  }
  const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
  const float t = tanHalf != 0 ? tanHalf : kMinDepth;
  m[0][0] = 1.0f / (t * a);
  m[1][1] = 1.0f / t;
  m[2][2] = (f + n) / depthSpan;
  m[3][2] = -2.0f * f * n / depthSpan;
  m[2][3] = 1.0f;   // w = depth along the view
  return m;
}

glm::vec3 Camera::worldToCameraPoint(glm::vec3 world) const {
  return glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
  const glm::vec3 p = worldToCameraPoint(world);
  const glm::vec4 clip = projectionMatrix() * glm::vec4(p, 1.0f);
  float w = clip.w;
  if (std::abs(w) < kMinDepth) w = kMinDepth;   // a point at depth 0 is taken just in front
  return {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w, p.z};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  const glm::vec3 v = worldToViewportPoint(world);
  const PixelRect r = pixelRect(m_rect, engine().screen());
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Ray Camera::screenPointToRay(glm::vec2 screenPoint) const {
  // Undo worldToScreenPoint step by step: the rect, then the projection
  // (the same fallbacks for a zero size or field of view), then the pose.
  const PixelRect r = pixelRect(m_rect, engine().screen());
  const float vx = r.width != 0 ? (screenPoint.x - r.x) / r.width : 0.5f;
  const float vy = r.height != 0 ? (screenPoint.y - r.y) / r.height : 0.5f;
  const float nx = 2.0f * vx - 1.0f, ny = 2.0f * vy - 1.0f;
  // The projection's x and y scales undone; they carry the same fallbacks.
  const glm::mat4 projection = projectionMatrix();
  const float sx = nx / projection[0][0], sy = ny / projection[1][1];
  glm::vec3 origin, direction;
  if (m_orthographic) {
    origin = {sx, sy, m_near};
    direction = {0.0f, 0.0f, 1.0f};
  } else {
    direction = {sx, sy, 1.0f};
    // Nothing nearer than the near plane is drawn, so nothing nearer can be pointed at.
    origin = direction * m_near;
  }
  const Transform& pose = transform();
  Ray ray;
  ray.origin = pose.position() + pose.rotation() * origin;
  ray.direction = glm::normalize(pose.rotation() * direction);
  return ray;
}

bool Camera::intersectsView(const glm::vec3& boxMin, const glm::vec3& boxMax) const {
  // The box's corners in the camera's frame; the box is out of view when
  // every corner lies outside one of the view's planes (a conservative
  // test: a box near an edge of the view may count as inside).
  // The side planes are tested in clip space (|x| <= w, |y| <= w), the
  // projection drawing uses; near and far along the view's depth.
  const glm::mat4 view = worldToCameraMatrix();
  const glm::mat4 projection = projectionMatrix();
  std::array<glm::vec3, 8> c;
  std::array<glm::vec4, 8> clip;
  for (std::size_t i = 0; i < 8; ++i) {
    glm::vec3 w{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y, (i & 4) ? boxMax.z : boxMin.z};
    c[i] = glm::vec3(view * glm::vec4(w, 1.0f));
    clip[i] = projection * glm::vec4(c[i], 1.0f);
  }
  auto allOutside = [&c, &clip](auto&& inside) {
    for (std::size_t i = 0; i < 8; ++i)
      if (inside(c[i], clip[i])) return false;
    return true;
  };
  if (allOutside([this](const glm::vec3& p, const glm::vec4&) { return p.z >= m_near; })) return false;
  if (allOutside([this](const glm::vec3& p, const glm::vec4&) { return p.z <= m_far; })) return false;
  if (allOutside([](const glm::vec3&, const glm::vec4& q) { return q.x <= q.w; })) return false;
  if (allOutside([](const glm::vec3&, const glm::vec4& q) { return q.x >= -q.w; })) return false;
  if (allOutside([](const glm::vec3&, const glm::vec4& q) { return q.y <= q.w; })) return false;
  if (allOutside([](const glm::vec3&, const glm::vec4& q) { return q.y >= -q.w; })) return false;
  return true;
}

Camera* Camera::main() {
  for (Camera* camera : registry())
    if (camera->isActiveAndEnabled() && camera->sceneObject().tag() == "MainCamera") return camera;
  return nullptr;
}

void Camera::copyCameraTo(Camera& to) const {
  to.m_depth = m_depth;
  to.m_fieldOfView = m_fieldOfView;
  to.m_near = m_near;
  to.m_far = m_far;
  to.m_orthographic = m_orthographic;
  to.m_orthographicSize = m_orthographicSize;
  to.m_aspect = m_aspect;
  to.m_rect = m_rect;
  to.m_cullingMask = m_cullingMask;
  to.m_clearFlags = m_clearFlags;
  to.m_backgroundColor = m_backgroundColor;
  to.m_targetTexture = m_targetTexture;
}

std::unique_ptr<Component> Camera::clone() const {
  auto copy = std::make_unique<Camera>();
  copyCameraTo(*copy);
  return copy;
}

}  // namespace engine
