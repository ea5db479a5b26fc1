#pragma once
// Utils: see Utils.h. This part: texts, numbers, input checks, the shared
// random generator and clearing events by name.
//
// Texts are UTF-8; lengths and characters are counted as the game always
// counted them, in UTF-16 code units. Invalid UTF-8 reads as U+FFFD.
// The regular-expression checks read texts as .NET does (IcuRegex.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utils/IHasEvents.h"

namespace Utils {

// Texts and numbers.
std::string IntToLeastString(int value, int num);               // zero-filled to num characters, the sign first: (7, 2) "07", (-5, 3) "-05"
std::string PennyToYuan(int num);                               // fen as yuan: 1200 "12.00", 1250 "12.5", 1234 "12.34", 5 "0.05"
std::vector<std::string> ToListOfWord(std::string_view str);    // every match of \b\w+'?\w*\b: "can't" is one word
std::string StringSymbolClear(std::string_view value);          // the punctuation of spoken answers removed (the apostrophe stays)
std::vector<std::string> stringToList(std::string_view str);    // one text per character (a surrogate pair stays one)
std::string listToString(std::span<const std::string> stringList, std::string_view gap);   // joined with gap between
int getStringLength(std::string_view str);                      // display width: 2 per U+4E00..U+9FA5, 1 per other code unit
std::string GetUTF8String(std::string_view _value);             // a leading byte-order mark dropped when more follows
std::string GetUTF_8(std::string_view unicodeString);           // re-encoded: invalid bytes become U+FFFD
std::string UnicodeToChinese(std::string_view str);             // every "//uXXXX" (4 hex digits) as its character, one pass
std::string getHtmlName(std::string_view _url);                 // "a/b/page.html?x=1" -> "page"
std::string SwitchToHttp(std::string_view url, std::string_view head);   // url when it starts with "http" (any case), else head + url
int floatToInt(float _value);                                   // _value * 100000 toward zero; held to the int range, NaN 0
float intToFloat(int _value);                                   // _value / 100000

// Input checks.
bool IsEmail(std::string_view strInput);
bool IsIDCard(std::string_view strInput);                       // 18 or 15 digits
bool IsIP(std::string_view strInput);                           // four dotted parts of 0..255
bool IsNumber(std::string_view strInput);                       // digits only; "" passes
bool IsPhoneNumber(std::string_view strInput);                  // ^[1]+[3,4,5,8]+\d{9}, no end anchor
bool IsNumeric(std::string_view value);                         // ^[+-]?\d*[.]?\d*$; "" fails, "." and "+" pass
int PassVenify(std::string_view input);                         // password grade 0..3, logged

// The shared random generator: time-seeded on first use and again after
// a reset of the statics; seedRandom makes its draws repeatable.
void seedRandom(std::uint64_t seed);
int getRandom(int _min, int _max);                              // [_min, _max); _min == _max gives _min; _min > _max: std::out_of_range
double getRandom(double _min, double _max);                     // _min + (_max - _min) * [0, 1)
float getRandom(float _min, float _max);                        // the same, as a float (so it may round up to _max)

// min(num, count) elements taken out of `list` at random, in the order drawn.
template <class T>
std::vector<T> RandomHave(std::vector<T>& list, int num) {
  std::vector<T> taken;
  while (static_cast<int>(taken.size()) < num && !list.empty()) {
    auto index = getRandom(0, static_cast<int>(list.size()));
    taken.push_back(std::move(list[index]));
    list.erase(list.begin() + index);
  }
  return taken;
}

// Removes every handler of the object's event of that name; nothing for a
// null object or an unknown name; never fails.
void ClearEvents(IHasEvents* objectHasEvents, std::string_view eventName);

}  // namespace Utils
