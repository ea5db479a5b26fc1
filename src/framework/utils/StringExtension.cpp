/*
 * Turns comma-separated numbers and hex digits into vectors, rotations and colours, and marks
 * words in a text with colour tags. The vector and rotation readers go through ToFloats, which
 * splits, strips the brackets and parses. ToVector3 and ToQuaternion count the items first, so a
 * wrong count is logged there and does not reach the throw in ToFloats.
 */
#include "framework/utils/StringExtension.h"

#include "framework/utils/IcuRegex.h"
#include "framework/utils/NumberText.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace {

// Empty items are kept: "1,,2" gives three and an empty text gives one. The items are views into
// `text`, which must outlive them.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One character is one code point, so a Chinese bracket goes whole.
std::string_view withoutFirstCharacter(std::string_view item, std::string_view text) {
  if (item.empty()) throw ValueFormatError(core::format("\"{0}\" has an empty first item", text));
  std::size_t n = 1;
  while (n < item.size() && isContinuationByte(item[n])) ++n;
  return item.substr(n);
}

// Steps back over continuation bytes to the lead byte, so a three-byte closing bracket is cut off
// as a whole.
std::string_view withoutLastCharacter(std::string_view item, std::string_view text) {
  if (item.empty()) throw ValueFormatError(core::format("\"{0}\" has an empty last item", text));
  std::size_t n = item.size() - 1;
  while (n > 0 && isContinuationByte(item[n])) --n;
  return item.substr(0, n);
}

}  // namespace

std::vector<float> StringExtension::ToFloats(std::string_view str, std::size_t count) {
  auto items = splitAtCommas(str);
  if (items.size() < count)
    throw ValueFormatError(core::format("\"{0}\" has {1} items, {2} needed", str, items.size(), count));
  items.resize(count);
  // The test on `count` keeps front() and back() off an empty list. With a count of 1 both cuts
  // fall on the same item: "(5)" becomes "5)" and then "5".
  if (count > 0 && str.find('(') != std::string_view::npos) {
    items.front() = withoutFirstCharacter(items.front(), str);
    items.back() = withoutLastCharacter(items.back(), str);
  }
  std::vector<float> values;
  values.reserve(count);
  for (auto item : items) values.push_back(NumberText::parseFloat(item));
  return values;
}

glm::vec2 StringExtension::ToVector2(std::string_view str) {
  auto v = ToFloats(str, 2);
  return {v[0], v[1]};
}

glm::vec3 StringExtension::ToVector3(std::string_view str) {
  if (splitAtCommas(str).size() != 3) {
    core::Log::error(core::format("{0} is invalid Vector3", str));
    return glm::vec3(0.0f);
  }
  auto v = ToFloats(str, 3);
  return {v[0], v[1], v[2]};
}

glm::quat StringExtension::ToQuaternion(std::string_view str) {
  if (splitAtCommas(str).size() != 4) {
    core::Log::error(core::format("{0} is invalid Quaternion", str));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  auto v = ToFloats(str, 4);
  return glm::quat(v[3], v[0], v[1], v[2]);   // glm takes w first
}

engine::Color StringExtension::HexPairsToColor(std::string_view hex) {
  if (hex.size() < 8) throw ValueFormatError(core::format("\"{0}\" is shorter than RRGGBBAA", hex));
  // Channel i is read from characters 2i and 2i + 1: "FF8000FF" gives 1, 128 / 255 (about 0.5), 0
  // and 1.
  auto channel = [&](std::size_t i) { return static_cast<float>(NumberText::parseHexByte(hex.substr(i * 2, 2))) / 255.0f; };
  return {channel(0), channel(1), channel(2), channel(3)};
}

engine::Color StringExtension::ToColor(std::string_view hex) {
  static const IcuRegex kHexDigits(R"(\A\b[0-9a-fA-F]+\b\Z)");
  if (!kHexDigits.isMatch(hex)) {
    core::Log::error(core::format("{0} is invalid hex", hex));
    return {};
  }
  // The pattern does not check the length, so "ABC" passes it and then throws here for being too
  // short.
  return HexPairsToColor(hex);
}

std::string StringExtension::stringFillColor(std::string_view source, std::string_view replace, std::string_view color) {
  // An empty `replace` would be found at every position without moving `from` on, and the loop
  // below would not end.
  if (replace.empty()) return std::string(source);
  std::string marked = "[color=" + std::string(color) + "]" + std::string(replace) + "[/color]";
  std::string out;
  std::size_t from = 0;
  // The search resumes behind each match in the source, so inserted tags are not searched and
  // matches do not overlap: "aa" in "aaa" is marked once.
  for (std::size_t at; (at = source.find(replace, from)) != std::string_view::npos; from = at + replace.size()) {
    out.append(source.substr(from, at - from));
    out.append(marked);
  }
  out.append(source.substr(from));
  return out;
}
