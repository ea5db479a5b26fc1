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

}  // namespace

void Camera::render() {
  if (!m_targetTexture) return;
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

glm::vec3 Camera::worldToCameraPoint(glm::vec3 world) const {
  const Transform& t = transform();
  return glm::inverse(t.rotation()) * (world - t.position());
}

glm::vec3 Camera::worldToViewportPoint(glm::vec3 world) const {
  const glm::vec3 p = worldToCameraPoint(world);
  const float a = aspect();
  if (m_orthographic) {
    const float halfH = m_orthographicSize != 0 ? m_orthographicSize : kMinDepth;
    return {0.5f + p.x / (2.0f * halfH * a), 0.5f + p.y / (2.0f * halfH), p.z};
  }
  const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
  float z = p.z;
  if (std::abs(z) < kMinDepth) z = kMinDepth;
  const float denomY = 2.0f * z * (tanHalf != 0 ? tanHalf : kMinDepth);
  return {0.5f + p.x / (denomY * a), 0.5f + p.y / denomY, p.z};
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
  const float a = aspect();
  glm::vec3 origin, direction;
  if (m_orthographic) {
    const float halfH = m_orthographicSize != 0 ? m_orthographicSize : kMinDepth;
    origin = {nx * halfH * a, ny * halfH, m_near};
    direction = {0.0f, 0.0f, 1.0f};
  } else {
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
    const float t = tanHalf != 0 ? tanHalf : kMinDepth;
    direction = {nx * t * a, ny * t, 1.0f};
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
  std::array<glm::vec3, 8> c;
  for (int i = 0; i < 8; ++i) {
    glm::vec3 w{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y, (i & 4) ? boxMax.z : boxMin.z};
    c[static_cast<std::size_t>(i)] = worldToCameraPoint(w);
  }
  const float a = aspect();
  const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f);
  auto allOutside = [&c](auto&& inside) {
    for (const glm::vec3& p : c)
      if (inside(p)) return false;
    return true;
  };
  if (allOutside([this](const glm::vec3& p) { return p.z >= m_near; })) return false;
  if (allOutside([this](const glm::vec3& p) { return p.z <= m_far; })) return false;
  if (m_orthographic) {
    const float hx = m_orthographicSize * a, hy = m_orthographicSize;
    if (allOutside([hx](const glm::vec3& p) { return p.x <= hx; })) return false;
    if (allOutside([hx](const glm::vec3& p) { return p.x >= -hx; })) return false;
    if (allOutside([hy](const glm::vec3& p) { return p.y <= hy; })) return false;
    if (allOutside([hy](const glm::vec3& p) { return p.y >= -hy; })) return false;
    return true;
  }
  const float tx = tanHalf * a, ty = tanHalf;
  if (allOutside([tx](const glm::vec3& p) { return p.x <= p.z * tx; })) return false;
  if (allOutside([tx](const glm::vec3& p) { return p.x >= -p.z * tx; })) return false;
  if (allOutside([ty](const glm::vec3& p) { return p.y <= p.z * ty; })) return false;
  if (allOutside([ty](const glm::vec3& p) { return p.y >= -p.z * ty; })) return false;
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
