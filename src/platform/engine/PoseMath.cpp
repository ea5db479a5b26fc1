#include "platform/engine/PoseMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>

namespace engine {
namespace {

float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a value a hair below 0 can round up to exactly 360.
  if (d >= 360.0f) d = 0.0f;
  return d;
}

}  // namespace

glm::quat angleAxis(float degrees, glm::vec3 axis) {
  float len = glm::length(axis);
  if (!(len > 0.0f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // glm's formula is the plain quaternion one; read in our left-handed
  // frame a positive angle turns clockwise looking down the axis.
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

glm::quat quatFromEuler(glm::vec3 degrees) {
  return angleAxis(degrees.y, kUp) * angleAxis(degrees.x, kRight) * angleAxis(degrees.z, kForward);
}

glm::vec3 eulerFromQuat(glm::quat q) {
  const glm::mat3 m = glm::mat3_cast(normalizedOrIdentity(q));
  // r(row, col) of R = Ry * Rx * Rz; glm stores columns: m[col][row].
  auto r = [&m](int row, int col) { return m[col][row]; };
  const float sinX = std::clamp(-r(1, 2), -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y, z;
  if (std::abs(sinX) < 0.9999995f) {
    y = std::atan2(r(0, 2), r(2, 2));
    z = std::atan2(r(1, 0), r(1, 1));
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis;
    // the turn is given to yaw and roll is 0.
    y = std::atan2(-r(2, 0), r(0, 0));
    z = 0.0f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
  const float len = glm::length(forward);
  if (!(len > 1e-12f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) x = glm::cross(kUp, z);   // forward along up: no roll wanted
  if (glm::length(x) < 1e-6f) x = kRight;               // straight up or down
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return normalizedOrIdentity(glm::quat_cast(glm::mat3(x, y, z)));
}

float angleBetween(glm::quat a, glm::quat b) {
  a = normalizedOrIdentity(a);
  b = normalizedOrIdentity(b);
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  if (d > 1.0f - 1e-6f) return 0.0f;
  return glm::degrees(std::acos(d) * 2.0f);
}

bool approximately(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

bool approximately(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

glm::quat normalizedOrIdentity(glm::quat q) {
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(len > 1e-20f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

glm::quat nlerp(glm::quat from, glm::quat to, float t) {
  from = normalizedOrIdentity(from);
  to = normalizedOrIdentity(to);
  if (glm::dot(from, to) < 0.0f) to = -to;
  glm::quat mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                  from.z + (to.z - from.z) * t);
  return normalizedOrIdentity(mixed);
}

}  // namespace engine
