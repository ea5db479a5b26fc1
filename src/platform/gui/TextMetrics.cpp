#include "platform/gui/TextMetrics.h"

#include <algorithm>

namespace gui::TextMetrics {
namespace {

Measurer& installed() {
  static Measurer measurer;
  return measurer;
}

/// The next code point of UTF-8 text from `at` (moved past it); a byte
/// that starts no valid sequence counts as one character of its own.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return lead;
  }
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return lead;
    }
    c = (c << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return c;
}

/// Calls `line` with each line of the text (split at '\n'; a '\r' before it is dropped).
template <class F>
void eachLine(std::string_view text, F line) {
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    std::string_view segment = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!segment.empty() && segment.back() == '\r') segment.remove_suffix(1);
    line(segment);
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

void setMeasurer(Measurer measurer) { installed() = std::move(measurer); }

bool hasMeasurer() { return static_cast<bool>(installed()); }

const Measurer& currentMeasurer() { return installed(); }

bool isWide(char32_t c) {
  // The East-Asian wide and full-width blocks: Hangul jamo, CJK radicals
  // and punctuation, kana, ideographs, Yi, Hangul syllables, compatibility
  // and vertical forms, full-width forms, wide emoji, the supplementary
  // ideograph planes.
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
      {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
      {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  for (const auto& [lo, hi] : kRanges)
    if (c >= lo && c <= hi) return true;
  return false;
}

float ruleWidth(std::string_view plainText, float fontSize) {
  float widest = 0;
  eachLine(plainText, [&](std::string_view line) {
    float width = 0;
    for (std::size_t at = 0; at < line.size();) width += isWide(nextCodePoint(line, at)) ? fontSize : fontSize / 2;
    widest = std::max(widest, width);
  });
  return widest;
}

float measure(std::string_view plainText, const TextFormat& format) {
  const Measurer& measurer = installed();
  if (!measurer) return ruleWidth(plainText, static_cast<float>(format.fontSize));
  float widest = 0;
  eachLine(plainText, [&](std::string_view line) {
    if (!line.empty()) widest = std::max(widest, measurer(line, format));
  });
  return widest;
}

}  // namespace gui::TextMetrics
