#pragma once
// StringExtension: reads the short value texts that documents and records
// keep inside JSON: vectors and rotations as comma-separated decimals,
// optionally in parentheses ("1.5,2,3" or "(1.5, 2,3)"), colours as eight
// hex digits RRGGBBAA.
//
// Every text is split at each ","; when the text holds a "(" anywhere, the
// first character of the first item and the last character of the last
// item used are dropped (so " (1,2,3)" fails: the space is what is
// dropped). Numbers are read by NumberText::parseFloat.
//
// Errors: a wrong item count (ToVector3, ToQuaternion) or a text that is
// not hex (ToColor) is logged at error level and gives the fallback value;
// a number that does not parse, a missing item (ToVector2) or a colour
// shorter than eight digits throws ValueFormatError.

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Color.h"

class StringExtension {
 public:
  static glm::vec2 ToVector2(std::string_view str);      // no count check: items after the second are ignored
  static glm::vec3 ToVector3(std::string_view str);      // exactly 3 items, else logs "{0} is invalid Vector3" and gives (0, 0, 0)
  static glm::quat ToQuaternion(std::string_view str);   // x, y, z, w in item order, not normalised; exactly 4 items, else logs "{0} is invalid Quaternion" and gives the identity
  static engine::Color ToColor(std::string_view hex);    // "\A\b[0-9a-fA-F]+\b\Z", else logs "{0} is invalid hex" and gives (0, 0, 0, 0); each pair / 255
  static std::string stringFillColor(std::string_view source, std::string_view replace, std::string_view color);   // each `replace` wrapped in "[color=..]..[/color]"; an empty `replace` changes nothing

  // The first `count` numbers of a comma list with the "(" rule above,
  // whatever follows them; fewer items throw. Shared with Utils' readers.
  static std::vector<float> ToFloats(std::string_view str, std::size_t count);
  // The colour of the first eight characters read as RRGGBBAA, without a
  // digit check; fewer characters or a pair that is not hex throw.
  static engine::Color HexPairsToColor(std::string_view hex);
};
