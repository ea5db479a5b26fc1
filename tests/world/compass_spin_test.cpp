// The prize wheel's arithmetic as tables: what the wheel makes of the
// server's award list, the sector a draw lands on, where a turn ends and
// how long it lasts, and the wheel numbers read from a card's tid.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/utils/UtilsText.h"
#include "world/compass/CompassAwards.h"
#include "world/compass/CompassSpin.h"

namespace {

using Vesk::API::TurntableAwardVo;

// Fills just the four fields these tests look at. Type 1 is a diamond award here; type 3 stands
// for the other awards, the ones that get converted.
TurntableAwardVo award(int type, int count, int weights, const std::string& name) {
  TurntableAwardVo a;
  a.gift_type = type;
  a.count = count;
  a.weights = weights;
  a.gift_name = name;
  return a;
}

/// Each sector as its award's name, "-" for an empty one.
std::vector<std::string> names(const std::vector<std::optional<TurntableAwardVo>>& sectors) {
  std::vector<std::string> out;
  for (const auto& s : sectors) out.push_back(s ? s->gift_name : "-");
  return out;
}

TEST(CompassAwards, OtherAwardsBecomeDiamondsByWeightOrEmptySectorsAtTwoAndSix) {
  // By weight the diamonds rank d1 (30), d2 (20), d5 (10), which differs from their order in the
  // first case's list, so taking them by position would show. Heavy and light, at 6 and 5, sit on
  // either side of the threshold.
  const TurntableAwardVo d5 = award(1, 5, 10, "d5"), d1 = award(1, 1, 30, "d1"), d2 = award(1, 2, 20, "d2");
  const TurntableAwardVo tieA = award(1, 3, 20, "tieA"), tieB = award(1, 4, 20, "tieB");
  const TurntableAwardVo heavy = award(3, 1, 6, "heavy"), light = award(3, 1, 5, "light");
  struct Case {
    const char* what;
    std::vector<TurntableAwardVo> awards;
    std::vector<std::string> sectors;
  };
  // In the first case heavy at index 1 becomes d1, the heaviest diamond, and light at 3 becomes
  // d2, the second. Heavy at 2 and light at 6 turn empty because of their index, and heavy at 7 is
  // d1 again. One diamond may therefore fill several sectors.
  const Case cases[] = {
      {"indices 2 and 6 are empty whatever their weight; 6 or more takes the heaviest, less the second",
       {d5, heavy, heavy, light, d1, d2, light, heavy},
       {"d5", "d1", "-", "d2", "d1", "d2", "-", "d1"}},
      {"diamond awards stay where they are, also at 2 and 6", {light, d5, d1, heavy, d2, d5, d2},
       {"d2", "d5", "d1", "d1", "d2", "d5", "d2"}},
      {"equal weights keep their order", {tieA, tieB, d5, heavy, light}, {"tieA", "tieB", "d5", "tieA", "tieB"}},
      {"a single diamond award leaves a light award nothing to become", {d5, heavy, light, light},
       {"d5", "d5", "-", "-"}},
      {"no diamond award at all: every other award is empty", {heavy, light, heavy}, {"-", "-", "-"}},
      {"an empty list", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(names(CompassAwards::ToSectors(c.awards)), c.sectors);
  }
  // A converted sector is the diamond award itself: its amount and weight, not the replaced award's.
  const auto sectors = CompassAwards::ToSectors({d5, heavy, heavy, light});
  ASSERT_TRUE(sectors[1]);
  EXPECT_EQ(sectors[1]->count, 5);
  EXPECT_EQ(sectors[1]->weights, 10);
}

TEST(CompassSpin, ADrawLandsOnTheFirstSectorWhoseCumulativeWeightIsAboveIt) {
  // These are running totals, so a sector owns the draws from the total before it up to, but not
  // including, its own: 10 to 29 belong to sector 1. A draw of 60 is below no total and falls back
  // to sector 0, as does any draw on an empty list.
  const std::vector<int> weights = {10, 30, 60};   // awards of weights 10, 20 and 30
  const struct {
    int r, sector;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {29, 1}, {30, 2}, {58, 2}, {60, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(CompassSpin::PickSector(weights, c.r), c.sector) << "r " << c.r;
  EXPECT_EQ(CompassSpin::PickSector({}, 3), 0);

  // The shared generator, seeded, draws r from 0 to weight - 2: 58 is reached and 59 never.
  Utils::seedRandom(46);
  int highest = -1, lowest = 100;
  // With 59 possible values, 5000 draws hit each about 85 times on average, enough to see both
  // ends. The fixed seed makes the result repeatable.
  for (int i = 0; i < 5000; ++i) {
    const int r = Utils::getRandom(0, 60 - 1);
    highest = std::max(highest, r);
    lowest = std::min(lowest, r);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 58);
  // An empty wheel has a total weight of 0, so its upper bound would be 0 - 1.
  EXPECT_THROW(Utils::getRandom(0, -1), std::out_of_range) << "the draw of an empty wheel is an error";
}

TEST(CompassSpin, ATurnEndsTenTurnsOnLessItsPartTurnAndBack45DegreesASector) {
  // The end is start - start % 360 + 3600 - 45 * sector. From 3465 the part turn is 225, so sector
  // 0 ends at 3465 - 225 + 3600 = 6840; from there sector 7 ends at 6840 + 3600 - 315 = 10125.
  // Dropping the part turn keeps errors from adding up over successive spins.
  const struct {
    float start;
    int sector;
    float end;
  } cases[] = {
      {0, 3, 3465},       {3465, 0, 6840},      {6840, 7, 10125},   {100, 0, 3600},
      {-100, 0, 3600},    // the remainder keeps the start's sign: -100 - (-100) + 3600
      {-370, 2, 3150},    // -370 - (-10) + 3600 - 90
      {720, 1, 4275},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(CompassSpin::EndRotation(c.start, c.sector), c.end) << c.start << " sector " << c.sector;
  EXPECT_FLOAT_EQ(CompassSpin::Duration(0, 3465, 400), 3465.0f / 400);
  EXPECT_FLOAT_EQ(CompassSpin::Duration(0, 3465, 599), 3465.0f / 599);
  // Duration is distance over speed: 6840 - 3465 = 3375, and 3375 / 450 = 7.5.
  EXPECT_FLOAT_EQ(CompassSpin::Duration(3465, 6840, 450), 7.5f);
}

TEST(CompassAwards, TheWheelNumberIsTheTidReadAsAWholeNumber) {
  // The whole text has to be one integer: a trailing letter, an inner space, a fraction or an
  // exponent gives no number instead of the digits read so far. A value too large for an int gives
  // none either, instead of wrapping round.
  const struct {
    const char* tid;
    std::optional<int> number;
  } cases[] = {{"1030", 1030},     {"0", 0},         {"-7", -7},          {"+12", 12},
               {"wheel_10_1", {}}, {"", {}},         {"10 30", {}},       {"1e3", {}},
               {"12.0", {}},       {"-", {}},        {"99999999999", {}}, {"1030x", {}}};
  for (const auto& c : cases) EXPECT_EQ(CompassAwards::WheelNumber(c.tid), c.number) << '"' << c.tid << '"';
  // The fallback swaps the last character for a 1 and keeps the rest, which is why "7" becomes
  // "1".
  EXPECT_EQ(CompassAwards::FallbackTid("1040"), "1041");
  EXPECT_EQ(CompassAwards::FallbackTid("1041"), "1041") << "a tid ending in 1 falls back on itself";
  EXPECT_EQ(CompassAwards::FallbackTid("7"), "1");
  EXPECT_EQ(CompassAwards::FallbackTid(""), "");
}

}  // namespace
