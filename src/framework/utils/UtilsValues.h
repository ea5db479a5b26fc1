#pragma once
// Utils: see Utils.h. This part: the older forms of the value texts of
// StringExtension, VectorExtension, QuaternionExtension and ColorExtension
// and of JsonDataExtension::ContainsKey. None of them logs.
//
// The readers take the first 2, 3 or 4 items of the comma list whatever
// follows ("1,2,3,4" reads as the vector (1, 2, 3)); with a "(" in the text
// the first character of the first item and the last character of the last
// item used are dropped. Too few items, or a number that does not parse,
// throw ValueFormatError.

#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/utils/JsonDataExtension.h"
#include "platform/engine/Color.h"

namespace Utils {

glm::vec2 StringToVector2(std::string_view str);
glm::vec3 StringToVector3(std::string_view str);
glm::quat StringToQuat(std::string_view str);                                // x, y, z, w in item order
std::string Vector2ToString(const glm::vec2& v, std::string_view format);    // "(x, y)"
std::string Vector3ToString(const glm::vec3& v, std::string_view format);    // "(x, y,z)"
std::string QuatToString(const glm::quat& q, std::string_view format);       // "(x, y,z,w)"
std::string ColorToHex(const engine::Color& color);                          // RRGGBBAA, as ColorExtension::ToHex
// RRGGBBAA from the first eight characters without a digit check; a text
// holding "," reads as "FFFFFFFF" (opaque white). Shorter than eight
// characters, or a pair that is not hex: ValueFormatError.
engine::Color HexToColor(std::string_view hex);

// True when data is an object holding key, whatever the value (null too).
template <JsonDataExtensionDetail::Json J>
bool JsonDataContainsKey(const J* data, std::string_view key) {
  return data && data->is_object() && data->find(key) != data->end();
}
template <JsonDataExtensionDetail::Json J>
bool JsonDataContainsKey(const J& data, std::string_view key) { return JsonDataContainsKey(&data, key); }

}  // namespace Utils
