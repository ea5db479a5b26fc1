#pragma once
// Date-times as text with .NET-style custom format strings, the way the
// game writes its time stamps ("yyyy/MM/dd HH:mm:ss:ffff",
// "yyMMdd-HHmmss-fff", "yyyyMMddhhmmss").
//
// Specifiers (a run of one letter is one specifier): y (y: year % 100,
// yy: two digits, yyy and longer: the year padded to that many digits),
// M and MM (month), d and dd (day), H and HH (hour 0-23), h and hh (hour
// 1-12), m and mm, s and ss, f to fffffff (fraction of the second, cut,
// not rounded). Text in '...' or "..." and a character after \ are copied;
// every other character is copied as it is. Specifiers the game never
// uses (month and day names, AM/PM, zones, F) throw std::invalid_argument
// rather than print something else.

#include <string>
#include <string_view>

#include "platform/engine/WallClock.h"

namespace engine {

std::string formatDateTime(LocalTime time, std::string_view format);
std::string formatDateTime(UtcTime time, std::string_view format);   // the UTC calendar fields

}  // namespace engine
