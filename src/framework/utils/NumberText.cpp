/*
 * Turns numbers into text and text into numbers. Formatting first splits the format into a letter
 * and a precision, then floats and doubles share one printf-based path while integers build their
 * digits separately. Parsing trims the text, takes off a sign where one is allowed, and checks
 * every remaining character, so leftovers are an error. A bad format raises std::invalid_argument,
 * a bad text ValueFormatError.
 */
#include "framework/utils/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "framework/utils/ValueFormatError.h"
#include "platform/core/Format.h"

namespace {

struct ParsedFormat {
  char letter;
  int precision;   // -1 when the format gives none
};

// Splits "F2" into 'F' and 2, and "F" into 'F' and -1. Everything after the letter must be a
// number from 0 to 99, so "F2x" and "F100" throw. The letter is not judged here; each formatter
// rejects those it does not handle.
ParsedFormat parseFormat(std::string_view format) {
  if (format.empty()) return {'G', -1};
  ParsedFormat f{format[0], -1};
  std::string_view digits = format.substr(1);
  if (!digits.empty()) {
    int n = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || n < 0 || n > 99)
      throw std::invalid_argument(core::format("unsupported number format \"{0}\"", format));
    f.precision = n;
  }
  return f;
}

[[noreturn]] void unsupported(std::string_view format) {
  throw std::invalid_argument(core::format("unsupported number format \"{0}\"", format));
}

// The first snprintf only measures. A fixed format of a large double can run to hundreds of
// characters, so the buffer is sized from that result, plus one for the terminating NUL.
std::string printed(const char* pattern, int precision, double value) {
  int n = std::snprintf(nullptr, 0, pattern, precision, value);
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), pattern, precision, value);
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string formatReal(double value, std::string_view format, int generalDigits) {
  ParsedFormat f = parseFormat(format);
  char letter = f.letter;
  // Checked before NaN and the infinities, so an unsupported letter throws whatever the value is.
  if (letter != 'F' && letter != 'f' && letter != 'G' && letter != 'g') unsupported(format);
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // printf rounds the exact binary value to nearest, ties to even, which is
  // the rounding the texts have always had.
  if (letter == 'F' || letter == 'f') return printed("%.*f", f.precision < 0 ? 2 : f.precision, value);
  // "G0" counts as "G" without a precision; passed on as it is, printf would take 0 as one
  // significant digit.
  int digits = f.precision <= 0 ? generalDigits : f.precision;
  return printed(letter == 'G' ? "%.*G" : "%.*g", digits, value);
}

// NUL is not a space here, so one at either end stays in the text and makes the parse fail.
bool isNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isNumberSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isNumberSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void notANumber(std::string_view text) {
  throw ValueFormatError(core::format("\"{0}\" is not a number", text));
}

}  // namespace

// Widening to double is exact but exposes the float's binary error: 0.1f gives "0.1" with 7
// digits, where 15 would give "0.100000001490116".
std::string NumberText::formatFloat(float value, std::string_view format) {
  return formatReal(static_cast<double>(value), format, 7);
}

std::string NumberText::formatDouble(double value, std::string_view format) {
  return formatReal(value, format, 15);
}

std::string NumberText::formatInt(int value, std::string_view format) {
  ParsedFormat f = parseFormat(format);
  int width = f.precision < 0 ? 0 : f.precision;
  switch (f.letter) {
    case 'G': case 'g': case 'D': case 'd': {
      // For integers a general format may carry no precision: "G" passes, "G5" throws.
      if ((f.letter == 'G' || f.letter == 'g') && f.precision >= 0) unsupported(format);
      // Widened to 64 bits before negating, since the magnitude of -2147483648 does not fit an
      // int.
      auto magnitude = static_cast<std::uint64_t>(value < 0 ? -static_cast<std::int64_t>(value) : value);
      std::string digits = std::to_string(magnitude);
      // The width counts digits only and the sign is added afterwards, so -5 with "D3" gives
      // "-005".
      if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
      return value < 0 ? "-" + digits : digits;
    }
    case 'X': case 'x': {
      char buf[16];
      std::snprintf(buf, sizeof buf, f.letter == 'X' ? "%0*X" : "%0*x", width, static_cast<unsigned>(value));
      return buf;
    }
    default:
      unsupported(format);
  }
}

float NumberText::parseFloat(std::string_view text) {
  std::string_view s = trimmed(text);
  std::size_t i = 0;
  bool negative = false;
  // The sign is taken off here because from_chars accepts no leading '+'; it is applied again on
  // return.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string_view body = s.substr(i);
  if (equalsIgnoringCase(body, "NaN")) return std::numeric_limits<float>::quiet_NaN();
  if (equalsIgnoringCase(body, "Infinity"))
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();

  // The grammar is checked here, since from_chars also takes forms such as
  // "inf" and hex digits that the stored texts never hold.
  std::size_t j = 0, mantissaDigits = 0;
  while (j < body.size() && isDigit(body[j])) ++j, ++mantissaDigits;
  if (j < body.size() && body[j] == '.') {
    ++j;
    while (j < body.size() && isDigit(body[j])) ++j, ++mantissaDigits;
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, "." alone does not.
  if (mantissaDigits == 0) notANumber(text);
  if (j < body.size() && (body[j] == 'e' || body[j] == 'E')) {
    ++j;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    std::size_t exponentDigits = 0;
    while (j < body.size() && isDigit(body[j])) ++j, ++exponentDigits;
    if (exponentDigits == 0) notANumber(text);
  }
  // from_chars stops quietly at the first character it cannot use, so without this check "1.5x"
  // would read as 1.5.
  if (j != body.size()) notANumber(text);

  float value = 0.0f;
  auto res = std::from_chars(body.data(), body.data() + body.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Beyond float's range: the magnitude tells an overflow from an underflow.
    double wide = 0.0;
    std::from_chars(body.data(), body.data() + body.size(), wide);
    bool overflow = wide > 1.0 || std::isinf(wide);
    value = overflow ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (res.ec != std::errc()) {
    notANumber(text);
  }
  return negative ? -value : value;
}

int NumberText::parseInt(std::string_view text) {
  std::string_view s = trimmed(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string_view digits = s.substr(i);
  if (digits.empty()) notANumber(text);
  // Held in 64 bits and checked after each digit, so a long run of digits is refused before the
  // sum can overflow.
  std::int64_t value = 0;
  for (char c : digits) {
    if (!isDigit(c)) notANumber(text);
    value = value * 10 + (c - '0');
    // The limit is one above the int maximum because the sign is not applied yet: 2147483648 must
    // get through here for "-2147483648" to be read.
    if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1)
      throw ValueFormatError(core::format("\"{0}\" is out of the range of a 32-bit integer", text));
  }
  if (negative) value = -value;
  // Without a minus sign, 2147483648 passed the loop and is refused here.
  if (value > std::numeric_limits<int>::max())
    throw ValueFormatError(core::format("\"{0}\" is out of the range of a 32-bit integer", text));
  return static_cast<int>(value);
}

int NumberText::parseHexByte(std::string_view text) {
  std::string_view s = trimmed(text);
  if (s.empty()) throw ValueFormatError(core::format("\"{0}\" is not a hex number", text));
  int value = 0;
  for (char c : s) {
    int digit = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (digit < 0) throw ValueFormatError(core::format("\"{0}\" is not a hex number", text));
    value = value * 16 + digit;
    // Checked per digit, so leading zeros do no harm: "0ff" runs through 0, 15 and 255, while
    // "100" reaches 256 and throws.
    if (value > 255) throw ValueFormatError(core::format("\"{0}\" is out of the range of a byte", text));
  }
  return value;
}
