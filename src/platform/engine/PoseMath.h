#pragma once
// Rotation helpers in the engine's conventions: left-handed, Y up, Z
// forward, X right; angles in degrees; a positive turn about an axis is
// clockwise when looking along the axis towards the origin. Euler angles
// (x pitch, y yaw, z roll) apply roll first, then pitch, then yaw:
// q = qY * qX * qZ.
//
//   forward of quatFromEuler({0, 90, 0})   = +X
//   forward of quatFromEuler({90, 0, 0})   = -Y
//   up of quatFromEuler({0, 0, 90})        = -X

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class Space { Self, World };

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

/// The turn by `degrees` about `axis` (normalised here; a zero axis gives identity).
glm::quat angleAxis(float degrees, glm::vec3 axis);
/// The rotation of Euler angles in degrees (x, y, z), applied Z, then X, then Y.
glm::quat quatFromEuler(glm::vec3 degrees);
/// Euler angles in degrees of a rotation, each in 0..360.
glm::vec3 eulerFromQuat(glm::quat q);
/// The rotation whose forward is `forward` and whose up is as near `up`
/// as it can be; identity for a zero forward; a forward along `up` turns up or down without roll.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = kUp);
/// The angle in degrees (0..180) between two rotations.
float angleBetween(glm::quat a, glm::quat b);
/// Squared distance below 1e-10 (the points are within 1e-5 of each other).
bool approximately(glm::vec3 a, glm::vec3 b);
/// The same rotation within rounding: |dot| > 1 - 1e-6.
bool approximately(glm::quat a, glm::quat b);
/// Normalised; a zero quaternion reads as the identity.
glm::quat normalizedOrIdentity(glm::quat q);
/// Normalised linear interpolation along the shorter arc; each end is read
/// as the rotation it stands for (need not be unit length, four zeros as none).
glm::quat nlerp(glm::quat from, glm::quat to, float t);

}  // namespace engine
