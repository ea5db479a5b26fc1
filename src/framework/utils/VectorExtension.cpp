#include "framework/utils/VectorExtension.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "framework/utils/NumberText.h"

std::string VectorExtension::ToStringf(const glm::vec2& v, std::string_view format) {
  // Appended piece by piece: GCC 12 misreads "(" + std::string as an overlapping copy.
  std::string out("(");
  out += NumberText::formatFloat(v.x, format);
  out += ", ";
  out += NumberText::formatFloat(v.y, format);
  out += ")";
  return out;
}

std::string VectorExtension::ToStringf(const glm::vec3& v, std::string_view format) {
  std::string out("(");
  out += NumberText::formatFloat(v.x, format);
  out += ", ";
  out += NumberText::formatFloat(v.y, format);
  out += ",";
  out += NumberText::formatFloat(v.z, format);
  out += ")";
  return out;
}

bool VectorExtension::IsKNoPoint(const glm::vec3& v) {
  // Compared with the marker, two NaN components counting as equal: only
  // NaN equals a NaN component, so this is "all three are NaN".
  return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z);
}

float VectorExtension::DistanceProjectOnPlane(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(a - glm::vec3(b.x, a.y, b.z));
}
