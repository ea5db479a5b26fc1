/*
 * Forwards the older value-text functions to the extension helpers, adding only the item count for
 * the readers and the comma case for colours.
 */
#include "framework/utils/UtilsValues.h"

#include "framework/utils/ColorExtension.h"
#include "framework/utils/QuaternionExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/VectorExtension.h"

namespace Utils {

glm::vec2 StringToVector2(std::string_view str) {
  // ToFloats must deliver the requested number of items or throw, because the results are indexed
  // without a check, here and in the two readers below.
  auto v = StringExtension::ToFloats(str, 2);
  return {v[0], v[1]};
}

glm::vec3 StringToVector3(std::string_view str) {
  auto v = StringExtension::ToFloats(str, 3);
  return {v[0], v[1], v[2]};
}

glm::quat StringToQuat(std::string_view str) {
  auto v = StringExtension::ToFloats(str, 4);
  // The text "0,0,0,1" puts its last item into w and so gives the identity rotation.
  return glm::quat(v[3], v[0], v[1], v[2]);   // glm takes w first
}

std::string Vector2ToString(const glm::vec2& v, std::string_view format) { return VectorExtension::ToStringf(v, format); }
std::string Vector3ToString(const glm::vec3& v, std::string_view format) { return VectorExtension::ToStringf(v, format); }
std::string QuatToString(const glm::quat& q, std::string_view format) { return QuaternionExtension::ToStringf(q, format); }
std::string ColorToHex(const engine::Color& color) { return ColorExtension::ToHex(color); }

engine::Color HexToColor(std::string_view hex) {
  return StringExtension::HexPairsToColor(hex.find(',') != std::string_view::npos ? "FFFFFFFF" : hex);
}

}  // namespace Utils
