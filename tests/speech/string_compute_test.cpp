// Text similarity: the edit distance, the rate derived from it (its
// divisor is the longer length plus one), the count of cells computed, and
// the time-span text of the timed computation.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/engine/WallClock.h"
#include "speech/StringCompute.h"
#include "support/EngineTest.h"

namespace {

using namespace std::chrono_literals;

TEST(StringComputeTest, EditDistanceRateAndCells) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
    double rate;
    const char* cells;
  } cases[] = {
      {"abc", "abc", 0, 1.0, "9"},
      {"abc", "abd", 1, 0.75, "9"},
      {"", "abc", 3, 0.25, "0"},
      {"abc", "", 3, 0.25, "0"},
      {"", "", 0, 1.0, "0"},
      {"horse", "ros", 3, 0.5, "15"},
      {"A", "a", 1, 0.5, "1"},                        // letter case counts
      {"kitten", "sitting", 3, 1.0 - 3.0 / 8.0, "42"},
      {"intention", "execution", 5, 0.5, "81"},
      {"ab", "ba", 2, 1.0 - 2.0 / 3.0, "4"},          // no transpositions
      {"苹果", "苹果树", 1, 0.75, "6"},                // one unit per Chinese character
      {"😀", "", 2, 1.0 - 2.0 / 3.0, "0"},            // outside the BMP: two UTF-16 units
  };
  for (const auto& c : cases) {
    StringCompute timed(c.a, c.b);
    timed.Compute();
    StringCompute speedy;
    speedy.SpeedyCompute(c.a, c.b);
    for (const StringCompute* s : {&timed, &speedy}) {
      EXPECT_EQ(s->ComputeResult().Difference, c.distance) << c.a << " / " << c.b;
      EXPECT_DOUBLE_EQ(s->ComputeResult().Rate, c.rate) << c.a << " / " << c.b;
      EXPECT_EQ(s->ComputeResult().ComputeTimes, c.cells) << c.a << " / " << c.b;
    }
  }
  EXPECT_EQ(StringCompute::Minimum(3, 1, 2), 1);
  EXPECT_EQ(StringCompute::Minimum(-4, 9, -4), -4);
}

TEST(StringComputeTest, ANewPairStartsCleanAndRepeatingCountsOn) {
  StringCompute s;
  s.SpeedyCompute();                                  // nothing taken yet: two empty texts
  EXPECT_EQ(s.ComputeResult().Difference, 0);
  EXPECT_DOUBLE_EQ(s.ComputeResult().Rate, 1.0);
  s.Compute("horse", "ros");
  EXPECT_EQ(s.ComputeResult().ComputeTimes, "15");
  s.Compute();                                        // the same pair again, without a new start
  EXPECT_EQ(s.ComputeResult().ComputeTimes, "30");
  EXPECT_EQ(s.ComputeResult().Difference, 3);
  s.StringComputeInit("abc", "abd");
  EXPECT_EQ(s.ComputeResult().ComputeTimes, "");     // the result is cleared
  s.SpeedyCompute();
  EXPECT_EQ(s.ComputeResult().Difference, 1);
  EXPECT_EQ(s.ComputeResult().ComputeTimes, "9");
}

TEST(StringComputeTest, TimeSpanText) {
  struct Case {
    engine::Ticks span;
    const char* text;
  } cases[] = {
      {0s, "00:00:00"},
      {engine::Ticks(1), "00:00:00.0000001"},
      {1500ms, "00:00:01.5000000"},
      {3723s, "01:02:03"},
      {24h + 5s, "1.00:00:05"},
      {-(90s + 250ms), "-00:01:30.2500000"},
      {engine::Ticks(std::numeric_limits<std::int64_t>::min()), "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringCompute::TimeSpanText(c.span), c.text) << c.span.count();
}

class StringComputeClockTest : public EngineTest {};

TEST_F(StringComputeClockTest, UseTimeIsTheTimedSpanAndSpeedyRepeatsIt) {
  engine::WallClock::pinNow(engine::UtcTime(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}));
  StringCompute s;
  s.SpeedyCompute("abc", "abd");
  EXPECT_EQ(s.ComputeResult().UseTime, "00:00:00");   // no timed computation yet
  // A local clock that moves on by 2 s each time it is read: the start and the end of one computation.
  int reads = 0;
  engine::WallClock::pinZone([&reads](engine::UtcTime) { return std::chrono::seconds(2) * reads++; });
  s.Compute("abc", "abd");
  EXPECT_EQ(s.ComputeResult().UseTime, "00:00:02");
  EXPECT_EQ(reads, 2);
  s.SpeedyCompute("horse", "ros");
  EXPECT_EQ(s.ComputeResult().UseTime, "00:00:02");   // the last timed span
  EXPECT_EQ(reads, 2);
}

}  // namespace
