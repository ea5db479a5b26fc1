#pragma once
// QuaternionExtension: the text form of a rotation, written so that
// StringExtension::ToQuaternion reads it back.
//
//   ToStringf((x 0, y 0, z 0, w 1), "f1")   "(0.0, 0.0,0.0,1.0)"   a space after the first comma only
//
// Numbers are written by NumberText::formatFloat with the caller's format.

#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

class QuaternionExtension {
 public:
  static std::string ToStringf(const glm::quat& q, std::string_view format);   // "(x, y,z,w)"
  static glm::quat Negation(const glm::quat& quat);                            // (-x, -y, -z, -w): the same rotation
};
