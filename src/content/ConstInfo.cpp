/*
 * Turns course codes, scores and short texts into fixed labels and numbers, by scanning small
 * constant tables or testing thresholds. Input outside a table gives a fallback value instead of
 * an error. The number-word table text is built by splitting a topic into words and looking each
 * one up through CompareTopic. The functions here keep nothing between calls, except that the
 * TinyDiamond pair reads and writes one integer in engine::Settings.
 */
#include "content/ConstInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "framework/utils/PlayerPrefsDefine.h"
#include "framework/utils/UtilsText.h"
#include "platform/engine/Settings.h"

namespace {

// Grade codes with their titles, in grade-index order.
constexpr std::array<std::pair<int, std::string_view>, 12> kGrades{{
    {10, "一年级(上)"}, {11, "一年级(下)"}, {20, "二年级(上)"}, {21, "二年级(下)"},
    {30, "三年级(上)"}, {31, "三年级(下)"}, {40, "四年级(上)"}, {41, "四年级(下)"},
    {50, "五年级(上)"}, {51, "五年级(下)"}, {60, "六年级(上)"}, {61, "六年级(下)"},
}};

// Each entry is the digits, a slash and the word. CompareTopic matches the part before the slash,
// so numbers between the listed tens, such as 21, have no entry.
constexpr std::array<std::string_view, 29> kNumberWords{
    "0/zero",     "1/one",       "2/two",       "3/three",     "4/four",     "5/five",      "6/six",
    "7/seven",    "8/eight",     "9/nine",      "10/ten",      "11/eleven",  "12/twelve",   "13/thirteen",
    "14/fourteen", "15/fifteen", "16/sixteen",  "17/seventeen", "18/eighteen", "19/nineteen", "20/twenty",
    "30/thirty",  "40/forty",    "50/fifty",    "60/sixty",    "70/seventy", "80/eighty",   "90/ninety",
    "100/hundred"};

// The length the reading time is counted in: UTF-16 code units, one per
// character of the basic plane, two for the others; a byte that starts no
// valid sequence counts as one.
std::size_t textLength(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char byte : text) {
    if ((byte & 0xC0) == 0x80) continue;   // continuation byte
    // A lead byte from 0xF0 up starts a four-byte sequence, which takes a surrogate pair in
    // UTF-16. One three-byte Chinese character adds 1, a four-byte emoji adds 2.
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

}  // namespace

int ConstInfo::TinyDiamond() {
  const std::int64_t stored = engine::Settings::getInt(PlayerPrefsDefine::Record_TinyDiamond, 0);
  // Clamped while still 64 bits wide, so a stored value beyond the range of int ends at its limit
  // rather than wrapping in the cast.
  return static_cast<int>(std::clamp<std::int64_t>(stored, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

void ConstInfo::TinyDiamond(int value) {
  engine::Settings::setInt(PlayerPrefsDefine::Record_TinyDiamond, value);
  engine::Settings::save();
}

float ConstInfo::GetTime(const std::string& text) {
  // The division is in whole numbers: 23 units give 5 seconds, and anything below 12 gives the
  // minimum of 2.
  return static_cast<float>(std::max<std::size_t>(textLength(text) / 4, 2));
}

std::string ConstInfo::GetUniltForIndex(int index) {
  static constexpr std::array<std::string_view, 6> units{"一单元", "二单元", "三单元", "四单元", "五单元", "六单元"};
  if (index >= 1 && index <= 6) return std::string(units[static_cast<std::size_t>(index - 1)]);
  return "所有单元";
}

std::string ConstInfo::GetGradeForIndex(int index) {
  static constexpr std::array<std::string_view, 6> years{"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
  if (index >= 0 && index <= 5) return std::string(years[static_cast<std::size_t>(index)]);
  return "";
}

std::string ConstInfo::GetGrade(int grade) {
  for (const auto& [code, title] : kGrades)
    if (code == grade) return std::string(title);
  return "";
}

int ConstInfo::GetGradeIndex(int grade) {
  // The position in kGrades is the result, so 20 gives 2; reordering the table would change the
  // indexes.
  for (std::size_t i = 0; i < kGrades.size(); ++i)
    if (kGrades[i].first == grade) return static_cast<int>(i);
  return -1;
}

int ConstInfo::GetWrong2Score(int score) { return 100 - score; }

int ConstInfo::GetStarOfStore(int score) {
  // Tested from the highest limit down, each one exclusive: 7 gives 2 stars and 5 gives 1.
  if (score > 7) return 3;
  if (score > 5) return 2;
  if (score > 0) return 1;
  return 0;
}

std::string ConstInfo::GetScoreLevel(float score) {
  if (score > 80) return "Perfect";
  if (score > 60) return "Great";
  return "NotBad";
}

std::string ConstInfo::IgnoreSymbol(const std::string& text) {
  std::string cleaned = text;
  // Replacing rather than deleting keeps joined words apart: "ice-cream" becomes "ice cream". The
  // symbols are ASCII, so no byte of a multi-byte UTF-8 character can match.
  for (char& c : cleaned)
    if (c == '-' || c == '!' || c == ';' || c == '.' || c == '?') c = ' ';
  return cleaned;
}

std::string ConstInfo::GetTopicTableOfNumber(const std::string& topic) {
  std::string table = "[number_replace] ";
  bool any = false;
  for (const std::string& word : Utils::ToListOfWord(topic)) {
    const std::string entry = CompareTopic(word);
    if (entry.empty()) continue;
    // The bar follows each entry, the last included: the words 3 and 10 give "[number_replace]
    // 3/three|10/ten|". A repeated word is added again.
    table += entry + "|";
    any = true;
  }
  return any ? table : "";
}

std::string ConstInfo::CompareTopic(const std::string& word) {
  for (std::string_view entry : kNumberWords)
    if (entry.substr(0, entry.find('/')) == word) return std::string(entry);
  return "";
}

std::string ConstInfo::WordPos(PartOfSpeechType pos) {
  switch (pos) {
    case PartOfSpeechType::none:
    case PartOfSpeechType::group: return "group";
    case PartOfSpeechType::n: return "n";
    case PartOfSpeechType::v: return "v";
    case PartOfSpeechType::adj: return "adj";
    case PartOfSpeechType::ad: return "ad";
    default: return "other";
  }
}
