// Date and time functions of Utils and DataTimeExtension, in a zone pinned
// eight hours ahead of UTC unless a test pins another.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/utils/DataTimeExtension.h"
#include "framework/utils/Utils.h"
#include "platform/engine/DateFormat.h"
#include "support/EngineTest.h"

namespace {

using namespace std::chrono;
using engine::LocalTime;
using engine::Ticks;
using engine::UtcTime;
using engine::WallClock;

// Prints the milliseconds too, so a fraction that should have been dropped shows up in the
// comparison.
std::string text(LocalTime t) { return engine::formatDateTime(t, "yyyy-MM-dd HH:mm:ss.fff"); }

LocalTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return LocalTime(local_days{year{y} / mo / d} + hours(h) + minutes(mi) + seconds(s));
}

// Now is 2024-03-05 06:00 UTC, 14:00 in the pinned zone.
class UtilsDateTest : public EngineTest {
 protected:
  // The pins come after the base SetUp so that they are the last word on the clock. Both are
  // needed: the UTC instant gives 06:00, and the offset turns it into the local 14:00 that
  // localNow() returns.
  void SetUp() override {
    EngineTest::SetUp();
    WallClock::pinUtcOffset(hours(8));
    WallClock::pinNow(UtcTime(sys_days{year{2024} / 3 / 5} + hours(6)));
  }
};

// The length that counts is that of the decimal text, minus sign included, so negative stamps
// switch to milliseconds one digit earlier than positive ones. For example, 1709618400123 has 13
// characters and is divided by 1000, while -1001 has five, stays in seconds and lands 16 min 41 s
// before 08:00.
TEST_F(UtilsDateTest, StampsAreSecondsUnlessTheirTextIsLongerThanTenCharacters) {
  struct Case {
    std::int64_t stamp;
    const char* local;
  };
  const std::vector<Case> cases{
      {0, "1970-01-01 08:00:00.000"},
      {1709618400, "2024-03-05 14:00:00.000"},
      {1709618400123, "2024-03-05 14:00:00.000"},   // milliseconds, the fraction dropped
      {1709618400999, "2024-03-05 14:00:00.000"},
      {9999999999, "2286-11-21 01:46:39.000"},      // the largest ten-digit text: still seconds
      {10000000000, "1970-04-27 01:46:40.000"},     // eleven digits: milliseconds
      {-100000000, "1966-10-31 22:13:20.000"},      // ten characters with the sign: seconds
      {-1000000000, "1969-12-20 18:13:20.000"},     // eleven: milliseconds, cut toward zero
      {-1001, "1970-01-01 07:43:19.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(Utils::ConvertLongToDateTime(c.stamp)), c.local) << c.stamp;
  // Always reads seconds: the stamp that became 1970 in the table is here one second after
  // 9999999999.
  EXPECT_EQ(text(Utils::StampToDateTime(10000000000)), "2286-11-21 01:46:40.000") << "no millisecond detection";
}

TEST_F(UtilsDateTest, StampsBeyondTheDateTimeRangeClampInsteadOfOverflowing) {
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  const std::int64_t tiny = std::numeric_limits<std::int64_t>::min();
  // The eight hours cannot be added at the upper end without leaving the range, so the result is
  // the maximum itself. At the lower end they fit, hence the + hours(8) below.
  EXPECT_EQ(Utils::StampToDateTime(huge), WallClock::maxDateTime);
  // Dividing by 1000 as milliseconds still leaves about 9.2e15 seconds, far past the last date, so
  // this path has to clamp as well.
  EXPECT_EQ(Utils::ConvertLongToDateTime(huge), WallClock::maxDateTime);
  EXPECT_EQ(Utils::StampToDateTime(tiny), WallClock::minDateTime + hours(8)) << "the first instant, in local time";
  EXPECT_EQ(Utils::ConvertLongToDateTime(tiny), WallClock::minDateTime + hours(8));
  EXPECT_EQ(text(Utils::StampToDateTime(-2147483648LL)), "1901-12-14 04:45:52.000") << "the logged-out expiry";
}

TEST_F(UtilsDateTest, DateTimesConvertBackToTheirStamps) {
  // 253402271999 is 9999-12-31 23:59:59 in the pinned zone, since 28800 seconds are added to it.
  // One second more would reach local year 10000.
  for (std::int64_t s : {std::int64_t{0}, std::int64_t{1709618400}, std::int64_t{-2147483648LL},
                         std::int64_t{253402271999}, std::int64_t{-62135596800 + 8 * 3600}})
    EXPECT_EQ(Utils::ConvertDateTimeToLong(Utils::StampToDateTime(s)), s) << s;
  EXPECT_EQ(Utils::ConvertDateTimeToLong(WallClock::localNow()), 1709618400) << "now's Unix time";
  EXPECT_EQ(Utils::ConvertDateTimeToLong(local(2024, 3, 5, 14) + milliseconds(999)), 1709618400);
  // 07:59:59.500 local is -0.5 s from the epoch. Cutting toward zero gives 0, where rounding down
  // would give -1.
  EXPECT_EQ(Utils::ConvertDateTimeToLong(local(1970, 1, 1, 8) - milliseconds(500)), 0) << "cut toward zero";
}

TEST_F(UtilsDateTest, StampsUseTheOffsetInForceAtTheirInstant) {
  // +1 h in winter, +2 h in summer (2024-03-31 01:00 UTC to 2024-10-27 01:00 UTC).
  WallClock::pinZone([](UtcTime at) {
    // The interval is half open: the instant of the spring change already counts as summer, that
    // of the autumn change as winter.
    const bool summer = at >= UtcTime(sys_days{year{2024} / 3 / 31} + hours(1)) &&
                        at < UtcTime(sys_days{year{2024} / 10 / 27} + hours(1));
    return summer ? hours(2) : hours(1);
  });
  EXPECT_EQ(text(Utils::StampToDateTime(1704067200)), "2024-01-01 01:00:00.000");
  EXPECT_EQ(text(Utils::StampToDateTime(1719792000)), "2024-07-01 02:00:00.000");
  // Local 02:00 less the summer offset of two hours is midnight UTC. Using the winter offset would
  // be 3600 seconds out.
  EXPECT_EQ(Utils::ConvertDateTimeToLong(local(2024, 7, 1, 2)), 1719792000);
  EXPECT_EQ(Utils::ConvertDateTimeToLong(local(2024, 1, 1, 1)), 1704067200);
}

// Needs no fixture, because these texts depend on the number alone and not on the clock or zone.
TEST(UtilsDurationTest, DurationTexts) {
  struct Case {
    std::string (*format)(std::int64_t);
    std::int64_t value;
    const char* expected;
  };
  // FormatThreeTime takes milliseconds, the others seconds. 65432 is 1 min, 5 s and 432 ms, of
  // which only the tenths digit 4 is shown, cut and not rounded, so 99 gives 0. The leading field
  // is padded to two digits but may grow: 360000 seconds print as 100 hours.
  const std::vector<Case> cases{
      {Utils::FormatTime, 3725, "01:02:05"},
      {Utils::FormatTime, 36000, "10:00:00"},
      {Utils::FormatTime, 35999, "09:59:59"},
      {Utils::FormatTime, 0, "00:00:00"},
      {Utils::FormatTime, 360000, "100:00:00"},
      {Utils::FormatDayTime, 86400 + 3600 + 60 + 1, "01:01:01:01"},
      {Utils::FormatDayTime, 864000, "10:00:00:00"},
      {Utils::FormatDayTime, 86399, "00:23:59:59"},
      {Utils::FormatDayTime, 0, "00:00:00:00"},
      {Utils::FormatTwoTime, 75, "01'15''"},
      {Utils::FormatTwoTime, 600, "10'00''"},
      {Utils::FormatTwoTime, 9, "00'09''"},
      {Utils::FormatThreeTime, 65432, "01.05:4"},
      {Utils::FormatThreeTime, 600000, "10.00:0"},
      {Utils::FormatThreeTime, 599999, "09.59:9"},
      {Utils::FormatThreeTime, 99, "00.00:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.format(c.value), c.expected) << c.value;
}

TEST_F(UtilsDateTest, TimeAgoTexts) {
  const LocalTime now = WallClock::localNow();
  struct Case {
    Ticks ago;
    const char* expected;
  };
  // Units change at 60 minutes, 24 hours, 30 days and 365 days. Months are blocks of 30 days and
  // years of 365, so 364 days read as 12 months. Negative differences stay in minutes whatever
  // their size, as the three days ahead show.
  const std::vector<Case> cases{
      {seconds(0), "0分钟前"},
      {seconds(90), "1分钟前"},
      {minutes(59) + seconds(59), "59分钟前"},
      {minutes(60), "1小时前"},
      {hours(23) + minutes(59), "23小时前"},
      {hours(24), "1天前"},
      {days(29), "29天前"},
      {days(30), "1月前"},
      {days(45), "1月前"},
      {days(364), "12月前"},
      {days(365), "1年前"},
      {days(400), "1年前"},
      {days(800), "2年前"},
      {-seconds(90), "-2分钟前"},   // the future: whole minutes rounded down
      {-seconds(30), "-1分钟前"},
      {-days(3), "-4320分钟前"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::dateTimeDiffToString(now - c.ago), c.expected) << c.expected;
  // Years are counted in days here too: about 738,949 days from the start of year 1, divided by
  // 365, give 2024, although the calendar years differ by 2023.
  EXPECT_EQ(Utils::dateTimeDiffToString(LocalTime::min()), "2024年前") << "clamped to the first date-time";
}

TEST(DataTimeExtensionTest, ShortDateTimeText) {
  // The 59 seconds are dropped without rounding the minute up, and two spaces separate date and
  // time.
  EXPECT_EQ(DataTimeExtension::ToStringf(local(2024, 3, 5, 14, 7, 59)), "2024-03-05  14:07");
  EXPECT_EQ(DataTimeExtension::ToStringf(local(987, 12, 31, 0, 0)), "0987-12-31  00:00");
}

}  // namespace
