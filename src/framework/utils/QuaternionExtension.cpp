/*
 * Writes a rotation as text in x, y, z, w order, the order ToQuaternion expects, and negates one
 * by flipping all four parts; the glm constructor used for that takes w first.
 */
#include "framework/utils/QuaternionExtension.h"

#include "framework/utils/NumberText.h"

std::string QuaternionExtension::ToStringf(const glm::quat& q, std::string_view format) {
  // Appended piece by piece: GCC 12 misreads "(" + std::string as an overlapping copy.
  std::string out("(");
  out += NumberText::formatFloat(q.x, format);
  out += ", ";
  out += NumberText::formatFloat(q.y, format);
  out += ",";
  out += NumberText::formatFloat(q.z, format);
  out += ",";
  out += NumberText::formatFloat(q.w, format);
  out += ")";
  return out;
}

glm::quat QuaternionExtension::Negation(const glm::quat& quat) { return glm::quat(-quat.w, -quat.x, -quat.y, -quat.z); }
