/*
 * Converts, filters and checks texts, formats numbers, draws random values and clears named
 * events. Functions that depend on characters turn UTF-8 into UTF-16, work on code units and
 * convert back, while the pattern checks each keep one regular expression built on first use. The
 * random functions share one lazily created generator, which a statics reset empties so that the
 * next draw seeds it anew.
 */
#include "framework/utils/UtilsText.h"

#include <unicode/unistr.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>

#include "framework/utils/ClampedCast.h"
#include "framework/utils/IcuRegex.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace {

icu::UnicodeString utf16(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Unpaired surrogates become U+FFFD on the way out.
std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool isHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Expects a character that passed isHexDigit. Setting bit 0x20 folds upper case to lower, so 'B'
// and 'b' both give 11.
int hexValue(char16_t c) {
  return c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
}

}  // namespace

namespace Utils {

// num is a minimum that counts the sign; longer numbers are never cut, so (1234, 2) stays "1234".
std::string IntToLeastString(int value, int num) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < num) {
    // The zeros go after a minus sign, so a negative value stays a number.
    std::size_t at = value < 0 ? 1 : 0;
    text.insert(at, static_cast<std::size_t>(num) - text.size(), '0');
  }
  return text;
}

std::string PennyToYuan(int num) {
  // Whole fen in integers: the same texts as the general form of num / 100
  // up to 99999.99 yuan, and exact beyond, where a float would drop fen.
  auto magnitude = num < 0 ? -static_cast<std::int64_t>(num) : static_cast<std::int64_t>(num);
  std::string text = std::to_string(magnitude / 100);
  // The sign comes from num, not from the quotient, because -5 fen has a quotient of 0 and must
  // still read "-0.05". The magnitude is widened before negation, since the smallest int has no
  // positive int counterpart.
  if (num < 0) text.insert(0, 1, '-');
  auto fen = static_cast<int>(magnitude % 100);
  if (fen == 0) return text + ".00";
  if (fen % 10 == 0) return text + "." + std::to_string(fen / 10);
  return text + "." + (fen < 10 ? "0" : "") + std::to_string(fen);
}

std::vector<std::string> ToListOfWord(std::string_view str) {
  static const IcuRegex kWord(R"(\b\w+'?\w*\b)");
  return kWord.matches(str);
}

std::string StringSymbolClear(std::string_view value) {
  // The class [\[\]\^\-_*×――(^)（^）$%~!@#$…&%￥—+=<>《》!！??？:：•`/·、。，；,.;"‘’“”-]
  // as its characters; it holds no range.
  static const std::u16string_view kSymbols =
      u"[]^-_*\u00D7\u2015()\uFF08\uFF09$%~!@#\u2026&\uFFE5\u2014+=<>\u300A\u300B\uFF01?\uFF1F:\uFF1A\u2022`/\u00B7"
      u"\u3001\u3002\uFF0C\uFF1B,.;\"\u2018\u2019\u201C\u201D";
  icu::UnicodeString text = utf16(value), kept;
  // Going unit by unit is enough: no listed symbol is a surrogate, so characters stored as pairs
  // stay whole.
  for (int32_t i = 0; i < text.length(); ++i) {
    char16_t unit = text.charAt(i);
    if (kSymbols.find(unit) == std::u16string_view::npos) kept.append(unit);
  }
  return utf8(kept);
}

std::vector<std::string> stringToList(std::string_view str) {
  icu::UnicodeString text = utf16(str);
  std::vector<std::string> out;
  // char32At reads a whole code point and moveIndex32 steps past it, so a surrogate pair is
  // neither split nor visited twice. Combining marks still become entries of their own.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) out.push_back(utf8(icu::UnicodeString(text.char32At(i))));
  return out;
}

std::string listToString(std::span<const std::string> stringList, std::string_view gap) {
  std::string out;
  for (std::size_t i = 0; i < stringList.size(); ++i) {
    if (i > 0) out.append(gap);
    out.append(stringList[i]);
  }
  return out;
}

int getStringLength(std::string_view str) {
  icu::UnicodeString text = utf16(str);
  int width = 0;
  for (int32_t i = 0; i < text.length(); ++i) {
    char16_t unit = text.charAt(i);
    // "A中" measures 1 + 2 = 3. A character stored as a surrogate pair also measures 2, one for
    // each unit.
    width += (unit >= 0x4E00 && unit <= 0x9FA5) ? 2 : 1;
  }
  return width;
}

std::string GetUTF8String(std::string_view _value) {
  if (_value.size() > 3 && _value.substr(0, 3) == "\xEF\xBB\xBF") _value.remove_prefix(3);
  return utf8(utf16(_value));
}

std::string GetUTF_8(std::string_view unicodeString) { return utf8(utf16(unicodeString)); }

std::string UnicodeToChinese(std::string_view str) {
  // One pass, so a "//u" without four hex digits is kept as it is (repeated
  // searching would never end on one), and a written character never joins
  // the text after it into a new escape. Escaped surrogate pairs join.
  icu::UnicodeString text = utf16(str), out;
  int32_t n = text.length();
  for (int32_t i = 0; i < n;) {
    // The bound keeps all seven units of an escape inside the text, so one ending exactly at the
    // end still counts.
    if (i + 6 < n && text.charAt(i) == u'/' && text.charAt(i + 1) == u'/' && text.charAt(i + 2) == u'u' &&
        isHexDigit(text.charAt(i + 3)) && isHexDigit(text.charAt(i + 4)) && isHexDigit(text.charAt(i + 5)) &&
        isHexDigit(text.charAt(i + 6))) {
      int code = 0;
      // For "//u4e2d" the code grows 4, 78, 1250, 20013, which is U+4E2D.
      for (int32_t k = 3; k <= 6; ++k) code = code * 16 + hexValue(text.charAt(i + k));
      out.append(static_cast<char16_t>(code));
      i += 7;
    } else {
      out.append(text.charAt(i));
      ++i;
    }
  }
  return utf8(out);
}

std::string getHtmlName(std::string_view _url) {
  if (_url.empty()) return "";
  std::size_t cut = std::string_view::npos;
  // The order sets the priority: the first marker found anywhere wins, at its last occurrence.
  // "a/b.png?x=1.5" is cut at "?" rather than at the later ".", giving "b.png"; a text with no
  // marker gives an empty name.
  for (std::string_view marker : {".html?", ".html", "?", "."}) {
    cut = _url.rfind(marker);
    if (cut != std::string_view::npos) break;
  }
  if (cut == std::string_view::npos) return "";
  std::string_view left = _url.substr(0, cut);
  std::size_t slash = left.rfind('/');
  return std::string(slash == std::string_view::npos ? left : left.substr(slash + 1));
}

std::string SwitchToHttp(std::string_view url, std::string_view head) {
  bool http = url.size() >= 4;
  for (std::size_t i = 0; http && i < 4; ++i) http = (url[i] | 0x20) == "http"[i];
  return http ? std::string(url) : std::string(head) + std::string(url);
}

int floatToInt(float _value) {
  return ClampedCast<int>(_value * 100000.0f);
}

float intToFloat(int _value) { return static_cast<float>(_value) / 100000.0f; }

bool IsEmail(std::string_view strInput) {
  static const IcuRegex kEmail(R"(^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$)");
  return kEmail.isMatch(strInput);
}

bool IsIDCard(std::string_view strInput) {
  static const IcuRegex kIdCard(R"((^\d{18}$)|(^\d{15}$))");
  return kIdCard.isMatch(strInput);
}

bool IsIP(std::string_view strInput) {
  // The alternatives cover 250-255, 200-249, three digits from 000 to 199, and 0-99 without a
  // leading zero. Thus "010" is accepted as a part, but "01" and "256" are not.
  static const IcuRegex kIp(
      R"(^(25[0-5]|2[0-4]\d|[0-1]\d{2}|[1-9]?\d)\.(25[0-5]|2[0-4]\d|[0-1]\d{2}|[1-9]?\d)\.)"
      R"((25[0-5]|2[0-4]\d|[0-1]\d{2}|[1-9]?\d)\.(25[0-5]|2[0-4]\d|[0-1]\d{2}|[1-9]?\d)$)");
  return kIp.isMatch(strInput);
}

bool IsNumber(std::string_view strInput) {
  static const IcuRegex kNumber(R"(^[0-9]*$)");
  return kNumber.isMatch(strInput);
}

bool IsPhoneNumber(std::string_view strInput) {
  static const IcuRegex kPhone(R"(^[1]+[3,4,5,8]+\d{9})");
  return kPhone.isMatch(strInput);
}

bool IsNumeric(std::string_view value) {
  static const IcuRegex kNumeric(R"(^[+-]?\d*[.]?\d*$)");
  // Every piece of the pattern is optional, so the empty text would match without the separate
  // check.
  return !value.empty() && kNumeric.isMatch(value);
}

// The length limit of 8 to 15 counts bytes. The grade is the number of kinds present among
// letters, digits and the listed symbols: "password" gives 1, "abc12345" gives 2, "abc1234!" gives
// 3. A character outside these kinds gives 0 whatever else is there.
int PassVenify(std::string_view input) {
  bool letter = false, digit = false, symbol = false, valid = input.size() >= 8 && input.size() <= 15;
  for (char c : input) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letter = true;
    else if (c >= '0' && c <= '9') digit = true;
    else if (std::string_view("!@#$%^&*.:").find(c) != std::string_view::npos) symbol = true;
    else valid = false;   // also every byte of a non-ASCII character
  }
  if (!valid) {
    core::Log::info("没有符合要求的表达式");
    return 0;
  }
  int kinds = letter + digit + symbol;
  if (kinds == 3) {
    core::Log::info("密码程度:复杂");
    return 3;
  }
  if (kinds == 2) {
    core::Log::info("密码程度：中等");
    return 2;
  }
  core::Log::info("密码程度：容易");
  return 1;
}

namespace {

std::optional<std::mt19937_64>& generatorSlot() {
  static std::optional<std::mt19937_64> generator;
  return generator;
}

// The slot is filled on demand, so a reset only has to empty it. The registered flag lives outside
// the slot and survives the reset, unlike the generator. No lock guards either, so draws must not
// run on several threads at once.
std::mt19937_64& generator() {
  static bool registered = false;
  auto& slot = generatorSlot();
  if (!slot) {
    slot.emplace(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    core::registerResetOnce(registered, [] { generatorSlot().reset(); });
  }
  return *slot;
}

double nextDouble() {   // [0, 1) with 53 random bits
  // The shift keeps the top 53 bits, as many as a double holds exactly; the largest result is 1 -
  // 2^-53, so 1 is never reached.
  return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

}  // namespace

// The seed holds until the statics are reset; after that the next use is time-seeded again.
void seedRandom(std::uint64_t seed) { generator().seed(seed); }

int getRandom(int _min, int _max) {
  if (_min > _max) throw std::out_of_range("getRandom: _min is greater than _max");
  // Returns without a draw, so the generator's sequence does not advance.
  if (_min == _max) return _min;
  // The distribution includes both ends, hence the minus 1: (0, 3) draws 0, 1 or 2.
  std::uniform_int_distribution<std::int64_t> range(_min, static_cast<std::int64_t>(_max) - 1);
  return static_cast<int>(range(generator()));
}

double getRandom(double _min, double _max) { return _min + (_max - _min) * nextDouble(); }

float getRandom(float _min, float _max) {
  // The span is computed in double, where even the full float range does not overflow.
  return static_cast<float>(static_cast<double>(_min) + (static_cast<double>(_max) - _min) * nextDouble());
}

void ClearEvents(IHasEvents* objectHasEvents, std::string_view eventName) {
  if (!objectHasEvents) return;
  try {
    // The loop does not stop at a match, so several entries of the same name are all cleared.
    for (auto& event : objectHasEvents->namedEvents())
      if (event.name == eventName) event.clear();
  } catch (...) {
    // Clearing is a tidy-up on the way out of a request: nothing to report.
  }
}

}  // namespace Utils
