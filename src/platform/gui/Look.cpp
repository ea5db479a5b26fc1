/*
 * Turns the words and colour codes of package descriptions into the look types, and colours back
 * into text. The parsers report bad input through their result and log nothing, which leaves the
 * message to the caller.
 */
#include "platform/gui/Look.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace gui {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which a plain char above 127 can be.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

std::optional<Color> parseColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha starts at 255, so the six-digit form is opaque. "#FF8000" fills 255, 128, 0 and leaves
  // the fourth channel alone.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[c] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string colorText(Color c) {
  // Nine characters of "#RRGGBBAA" and the closing zero fill this exactly.
  char buffer[10];
  if (c.a == 255)
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.r, c.g, c.b);
  else
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buffer;
}

bool parseAlign(const std::string& text, HAlign& h, VAlign& v) {
  std::istringstream words(text);
  std::string word;
  // Words are gathered in copies, so a bad second word, as in "left foo", leaves the caller's
  // values as they were. Two words of one axis are accepted and the later wins: "left right" gives
  // Right.
  HAlign newH = h;
  VAlign newV = v;
  int count = 0;
  while (words >> word) {
    if (++count > 2) return false;
    if (word == "left") newH = HAlign::Left;
    else if (word == "center") newH = HAlign::Center;
    else if (word == "right") newH = HAlign::Right;
    else if (word == "top") newV = VAlign::Top;
    else if (word == "middle") newV = VAlign::Middle;
    else if (word == "bottom") newV = VAlign::Bottom;
    else return false;
  }
  if (count == 0) return false;
  h = newH;
  v = newV;
  return true;
}

std::optional<ShapeKind> parseShape(const std::string& text) {
  if (text == "rect") return ShapeKind::Rect;
  if (text == "roundrect") return ShapeKind::RoundRect;
  if (text == "ellipse") return ShapeKind::Ellipse;
  return std::nullopt;
}

std::optional<Overflow> parseOverflow(const std::string& text) {
  if (text == "visible") return Overflow::Visible;
  if (text == "hidden") return Overflow::Hidden;
  if (text == "scroll") return Overflow::Scroll;
  return std::nullopt;
}

}  // namespace gui
