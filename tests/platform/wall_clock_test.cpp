// The calendar clock (pinned time and zone, conversions at the range
// ends, zones with daylight saving) and .NET-style date format strings.

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/DateFormat.h"
#include "platform/engine/WallClock.h"
#include "support/EngineTest.h"

namespace {

using namespace std::chrono;
using engine::LocalTime;
using engine::Ticks;
using engine::UtcTime;
using engine::WallClock;

// Adds `extra` after the whole seconds, so it is the fraction in 100 ns ticks: Ticks{1234567}
// prints as .1234567. local_days and sys_days belong to different clocks, so a local time and a
// UTC time cannot be compared by mistake.
LocalTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, Ticks extra = Ticks{0}) {
  return LocalTime(local_days{year{y} / mo / d} + hours(h) + minutes(mi) + seconds(s)) + extra;
}

UtcTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return UtcTime(sys_days{year{y} / mo / d} + hours(h) + minutes(mi) + seconds(s));
}

// Seven f's print down to the last tick, so an error of one tick shows in the string.
std::string text(LocalTime t) { return engine::formatDateTime(t, "yyyy-MM-dd HH:mm:ss.fffffff"); }

class WallClockTest : public EngineTest {};

TEST_F(WallClockTest, PinnedTimeAndFixedZoneConvertBothWays) {
  WallClock::pinNow(utc(2024, 3, 5, 23, 30));
  // The offset is added to the pinned instant: 23:30 + 8 h is 07:30 on the next day.
  WallClock::pinUtcOffset(hours(8));
  EXPECT_EQ(WallClock::now(), utc(2024, 3, 5, 23, 30));
  EXPECT_EQ(text(WallClock::localNow()), "2024-03-06 07:30:00.0000000") << "the local date moves past midnight";
  EXPECT_EQ(WallClock::toUtc(local(2024, 3, 6, 7, 30)), utc(2024, 3, 5, 23, 30));

  // Replaces the +8 h zone. Both parts are negative, giving -5:30, so midnight at the epoch
  // becomes 18:30 of the day before.
  WallClock::pinUtcOffset(-hours(5) - minutes(30));
  EXPECT_EQ(text(WallClock::toLocal(utc(1970, 1, 1))), "1969-12-31 18:30:00.0000000");
}

TEST_F(WallClockTest, ZoneWithDaylightSavingUsesTheOffsetOfEachInstant) {
  // +1 h in winter, +2 h from 2024-03-31 01:00 UTC on.
  const UtcTime change = utc(2024, 3, 31, 1);
  // The zone function is asked about a UTC instant. toUtc starts from a local time, so it has to
  // find the offset that holds at the instant it returns.
  WallClock::pinZone([change](UtcTime at) { return at >= change ? hours(2) : hours(1); });

  // 00:59:59 UTC + 1 h is 01:59:59, and one second later 01:00 UTC + 2 h is 03:00. The local hour
  // from 02:00 does not occur that day.
  EXPECT_EQ(text(WallClock::toLocal(change - seconds(1))), "2024-03-31 01:59:59.0000000");
  EXPECT_EQ(text(WallClock::toLocal(change)), "2024-03-31 03:00:00.0000000");
  EXPECT_EQ(WallClock::toUtc(local(2024, 1, 10, 12)), utc(2024, 1, 10, 11));
  EXPECT_EQ(WallClock::toUtc(local(2024, 7, 10, 12)), utc(2024, 7, 10, 10));
  EXPECT_EQ(WallClock::toUtc(local(2024, 3, 31, 3)), change) << "the first local time after the change";
}

TEST_F(WallClockTest, ConversionsClampToTheDateTimeRange) {
  WallClock::pinUtcOffset(hours(8));
  // UtcTime::max() has no room for eight hours more, so the instant must be clamped before the
  // offset is added.
  EXPECT_EQ(WallClock::toLocal(UtcTime::max()), WallClock::maxDateTime);
  // 20:00 + 8 h would be 04:00 on the first day of year 10000, so the sum needs a clamp as well.
  EXPECT_EQ(WallClock::toLocal(utc(9999, 12, 31, 20)), WallClock::maxDateTime) << "the offset would pass the end";
  // At the low end the instant is clamped first and then shifted, which gives 08:00 on 0001-01-01
  // and not minDateTime itself.
  EXPECT_EQ(WallClock::toLocal(UtcTime::min()), WallClock::minDateTime + hours(8));
  // The local time is clamped to minDateTime before 8 h are taken off; the UTC result may then lie
  // before year 1. Rewrapping time_since_epoch() keeps the same count without applying an offset.
  EXPECT_EQ(WallClock::toUtc(LocalTime::min()), UtcTime(WallClock::minDateTime.time_since_epoch()) - hours(8));
  EXPECT_EQ(text(WallClock::maxDateTime), "9999-12-31 23:59:59.9999999");
  EXPECT_EQ(text(WallClock::minDateTime), "0001-01-01 00:00:00.0000000");
}

TEST_F(WallClockTest, UnreasonableZoneOffsetsAreBoundedToADay) {
  // In 100 ns ticks this is about 1e19, more than a signed 64-bit count holds, so the bound has to
  // apply while the value is still in seconds.
  WallClock::pinZone([](UtcTime) { return seconds(999'999'999'999); });
  EXPECT_EQ(WallClock::utcOffset(utc(2024, 1, 1)), hours(24));
}

TEST(WallClockResetTest, PinsAreUndoneWhenTheEngineShutsDown) {
  {
    // The block ends this engine's life before the checks below run, and its end is what must drop
    // both pins.
    engine::Engine engine;
    WallClock::pinNow(utc(2001, 1, 1));
    WallClock::pinUtcOffset(hours(13));
  }
  const auto machineNow = time_point_cast<Ticks>(system_clock::now());
  // The two clocks are read one after the other, hence the minute of slack; a pin left at 2001
  // would be off by years.
  EXPECT_LT(abs(WallClock::now() - machineNow), minutes(1));
  std::time_t t = system_clock::to_time_t(system_clock::now());
  std::tm fields{};
  ::localtime_r(&t, &fields);
  // tm_gmtoff is in seconds east of UTC and includes daylight saving, which makes it comparable
  // with utcOffset.
  EXPECT_EQ(WallClock::utcOffset(WallClock::now()), seconds(fields.tm_gmtoff));
}

TEST(DateFormatTest, FormatStrings) {
  // 2024-03-05 14:07:09.1234567
  const LocalTime afternoon = local(2024, 3, 5, 14, 7, 9, Ticks{1234567});
  // Hour 0 must print as 12 under hh and 00 under HH. The fraction of all nines shows that fff
  // cuts off and does not round: 999, not 1000.
  const LocalTime midnight = local(2009, 11, 2, 0, 4, 5, Ticks{9999999});
  struct Case {
    LocalTime time;
    const char* format;
    const char* expected;
  };
  // One or two y's give the year within its century (2009 as "9" or "09"); three or more give the
  // full year padded to that width, so yyyyy prints 02024. Quotes and a backslash make letters
  // literal, %d is a lone day specifier, and T, having no meaning, is copied.
  const std::vector<Case> cases{
      {afternoon, "yyyy/MM/dd HH:mm:ss:ffff", "2024/03/05 14:07:09:1234"},
      {afternoon, "yyMMdd-HHmmss-fff", "240305-140709-123"},
      {afternoon, "yyyyMMddhhmmss", "20240305020709"},
      {midnight, "yyyyMMddhhmmss", "20091102120405"},
      {midnight, "yyMMdd-HHmmss-fff", "091102-000405-999"},
      {midnight, "HH:mm", "00:04"},
      {afternoon, "yyyy-MM-dd  HH:mm", "2024-03-05  14:07"},
      {afternoon, "y M d H h m s f", "24 3 5 14 2 7 9 1"},
      {midnight, "y", "9"},
      {afternoon, "yyyyy fffffff", "02024 1234567"},
      {local(1, 1, 1), "yyyy/MM/dd yyy", "0001/01/01 001"},
      {afternoon, "'yyyy' \"MM\" \\d T%d", "yyyy MM d T5"},
      {afternoon, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::formatDateTime(c.time, c.format), c.expected) << c.format;
}

TEST(DateFormatTest, UtcTimesFormatTheirOwnCalendarFields) {
  // No zone offset is applied: 23:59:58 on the last day of 2024 stays in that year.
  EXPECT_EQ(engine::formatDateTime(utc(2024, 12, 31, 23, 59, 58), "yyMMdd-HHmmss-fff"), "241231-235958-000");
}

TEST(DateFormatTest, TimesBefore1970SplitIntoTheRightFields) {
  // Tick -1 must floor to day -1 with a full time of day; division that truncates towards zero
  // would give day 0 and a negative time.
  EXPECT_EQ(text(LocalTime(Ticks{-1})), "1969-12-31 23:59:59.9999999");
  // This is -2^31 seconds, the lowest value of a 32-bit time_t.
  EXPECT_EQ(text(local(1901, 12, 13, 20, 45, 52)), "1901-12-13 20:45:52.0000000");
}

TEST(DateFormatTest, SpecifiersItCannotHonourAreRefused) {
  const LocalTime t = local(2024, 3, 5);
  // In .NET these ask for names, AM/PM, zone offsets, eras or trimmed fractions. Eight f's exceed
  // the seven digits a tick holds, and the last two leave a quote or an escape unfinished.
  for (const char* format : {"MMM", "dddd", "tt", "zzz", "K", "FFF", "gg", "ffffffff", "'open", "ends in \\"})
    EXPECT_THROW(engine::formatDateTime(t, format), std::invalid_argument) << format;
}

}  // namespace
