/*
 * Converts Unix stamps to local date-times and back, and renders durations as fixed texts. Both
 * stamp readers end in StampToDateTime, which clamps before it converts. The duration formatters
 * peel off the largest unit first and compute each smaller one from what is left, with `field`
 * adding the leading zero.
 */
#include "framework/utils/UtilsDate.h"

#include <algorithm>

#include "framework/utils/ConstDefine.h"

namespace Utils {
namespace {

using namespace std::chrono;

// The stamps of the first and last second a date-time can hold, widened by
// a day for the zone offset: a stamp beyond them would overflow the ticks.
constexpr std::int64_t kMinStamp =
    duration_cast<seconds>(engine::WallClock::minDateTime.time_since_epoch()).count() - ConstDefine::SECOND_OF_DAY;
constexpr std::int64_t kMaxStamp =
    duration_cast<seconds>(engine::WallClock::maxDateTime.time_since_epoch()).count() + ConstDefine::SECOND_OF_DAY;

// A field with "0" in front of it when `pad` holds.
std::string field(bool pad, std::int64_t value) {
  std::string digits = std::to_string(value);
  return pad ? digits.insert(0, 1, '0') : digits;
}

}  // namespace

engine::LocalTime ConvertLongToDateTime(std::int64_t timeStamp) {
  // Must come before the clamp in StampToDateTime, which works in seconds: 1700000000000 has 13
  // digits and becomes 1700000000, while 1700000000 has 10 and stays.
  if (std::to_string(timeStamp).size() > 10) timeStamp /= 1000;
  return StampToDateTime(timeStamp);
}

std::int64_t ConvertDateTimeToLong(engine::LocalTime time) {
  return duration_cast<seconds>(engine::WallClock::toUtc(time).time_since_epoch()).count();
}

engine::LocalTime StampToDateTime(std::int64_t timeStamp) {
  // An out-of-range stamp is moved to the nearest limit, not reported.
  const std::int64_t stamp = std::clamp(timeStamp, kMinStamp, kMaxStamp);
  return engine::WallClock::toLocal(engine::UtcTime(seconds(stamp)));
}

// 3725 gives 1 hour, rest 125, 2 minutes and 5 seconds: "01:02:05". The padding tests compare the
// undivided value, so 36000 stands for ten hours and 600 for ten minutes. Hours are not wrapped:
// 360000 gives "100:00:00".
std::string FormatTime(std::int64_t totalSeconds) {
  const std::int64_t hours = totalSeconds / 3600;
  const std::int64_t rest = totalSeconds - hours * 3600;
  const std::int64_t minutes = rest / 60;
  const std::int64_t secs = rest - minutes * 60;
  return field(totalSeconds < 36000, hours) + ":" + field(rest < 600, minutes) + ":" + field(secs < 10, secs);
}

// 90061 gives 1 day, 25 - 24 = 1 hour, rest 61, 1 minute and 1 second: "01:01:01:01".
std::string FormatDayTime(std::int64_t totalSeconds) {
  const std::int64_t day = ConstDefine::SECOND_OF_DAY;
  const std::int64_t days = totalSeconds / day;
  const std::int64_t hours = totalSeconds / 3600 - days * 24;
  const std::int64_t rest = totalSeconds - hours * 3600 - days * day;
  const std::int64_t minutes = rest / 60;
  const std::int64_t secs = rest - minutes * 60;
  return field(totalSeconds < 10 * day, days) + ":" + field(hours < 10, hours) + ":" + field(rest < 600, minutes) +
         ":" + field(secs < 10, secs);
}

std::string FormatTwoTime(std::int64_t totalSeconds) {
  const std::int64_t minutes = totalSeconds / 60;
  const std::int64_t secs = totalSeconds - minutes * 60;
  return field(totalSeconds < 600, minutes) + "'" + field(secs < 10, secs) + "''";
}

// 65432 gives 1 minute, 65 - 60 = 5 seconds and 432 / 100 = 4 tenths, cut and not rounded:
// "01.05:4".
std::string FormatThreeTime(std::int64_t totalMillisecond) {
  const std::int64_t minutes = totalMillisecond / 60000;
  const std::int64_t secs = totalMillisecond / 1000 - minutes * 60;
  const std::int64_t tenths = (totalMillisecond - minutes * 60000 - secs * 1000) / 100;
  return field(totalMillisecond <= 599999, minutes) + "." + field(secs < 10, secs) + ":" + std::to_string(tenths);
}

std::string dateTimeDiffToString(engine::LocalTime dateTime) {
  // Clamped so that the subtraction below works on a date-time the clock can hold.
  const engine::LocalTime then = std::clamp(dateTime, engine::WallClock::minDateTime, engine::WallClock::maxDateTime);
  const engine::Ticks span = engine::WallClock::localNow() - then;
  if (span < minutes(60)) return std::to_string(floor<minutes>(span).count()) + "分钟前";
  if (span < hours(24)) return std::to_string(floor<hours>(span).count()) + "小时前";
  const std::int64_t wholeDays = floor<days>(span).count();
  if (span < days(30)) return std::to_string(wholeDays) + "天前";
  // A month counts as 30 days and a year as 365, whatever the calendar says: 45 days give 1 month,
  // 364 days give 12 months and 365 days give 1 year.
  if (span < days(365)) return std::to_string(wholeDays / 30) + "月前";
  return std::to_string(wholeDays / 365) + "年前";
}

}  // namespace Utils
