#pragma once
// Utils: see Utils.h. Date and time functions: Unix time stamps to and
// from local date-times, and the fixed text forms of durations and of
// "how long ago" that the screens show. Local times follow
// engine::WallClock's zone, with the offset in force at each instant.

#include <cstdint>
#include <string>

#include "platform/engine/WallClock.h"

namespace Utils {

/// A stamp whose decimal text is longer than 10 characters is taken as
/// milliseconds (divided by 1000, the fraction dropped), else as seconds.
engine::LocalTime ConvertLongToDateTime(std::int64_t timeStamp);
/// Whole seconds since 1970-01-01 00:00 UTC, the fraction cut toward zero.
std::int64_t ConvertDateTimeToLong(engine::LocalTime time);
/// The local date-time of a stamp in seconds (no millisecond detection).
engine::LocalTime StampToDateTime(std::int64_t timeStamp);

std::string FormatTime(std::int64_t totalSeconds);           // "hh:mm:ss"
std::string FormatDayTime(std::int64_t totalSeconds);        // "dd:hh:mm:ss"
std::string FormatTwoTime(std::int64_t totalSeconds);        // "mm'ss''"
std::string FormatThreeTime(std::int64_t totalMillisecond);  // "mm.ss:t" (tenths)
/// The time from `dateTime` to now as "N分钟前", "N小时前", "N天前", "N月前" or "N年前".
std::string dateTimeDiffToString(engine::LocalTime dateTime);

}  // namespace Utils
