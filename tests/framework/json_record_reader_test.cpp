// Number fields read from outside: every value that does not fit the
// field is refused with the field's name, whatever JSON number form it
// comes in; values at the edges of the range still read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/utils/JsonRecordReader.h"
#include "framework/utils/ValueFormatError.h"

namespace {

struct Counts {
  std::int64_t signed64 = 0;
  std::uint64_t unsigned64 = 0;
  int signed32 = 0;
  static auto jsonFields() {
    return std::tuple{JsonField{"s64", &Counts::signed64}, JsonField{"u64", &Counts::unsigned64},
                      JsonField{"s32", &Counts::signed32}};
  }
};

TEST(JsonRecordReaderTest, IntegersOutOfTheFieldsRangeAreRefused) {
  constexpr double kTwo63 = 9223372036854775808.0;
  constexpr double kTwo64 = 18446744073709551616.0;
  struct Case {
    const char* what;
    const char* field;
    nlohmann::json value;
  };
  const Case cases[] = {
      {"2^63 as an unsigned integer", "s64", nlohmann::json(std::uint64_t{1} << 63)},
      {"2^63 as a double", "s64", nlohmann::json(kTwo63)},
      {"2^64 as a double", "u64", nlohmann::json(kTwo64)},
      {"2^64 as a double into a signed field", "s64", nlohmann::json(kTwo64)},
      {"-2^63-1 into an unsigned field", "u64", nlohmann::json(-kTwo63 - 1)},
      {"-1 into an unsigned field", "u64", nlohmann::json(-1)},
      {"2^31 as a double", "s32", nlohmann::json(2147483648.0)},
      {"-2^31-1", "s32", nlohmann::json(std::int64_t{-2147483649LL})},
      {"NaN", "s64", nlohmann::json(std::nan(""))},
      {"NaN into an unsigned field", "u64", nlohmann::json(std::nan(""))},
      {"infinity", "s32", nlohmann::json(std::numeric_limits<double>::infinity())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counts out;
    const nlohmann::json record{{c.field, c.value}};
    try {
      JsonRecordReader::Read(record, out, "reply");
      ADD_FAILURE() << "read as " << out.signed64 << " / " << out.unsigned64 << " / " << out.signed32;
    } catch (const ValueFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

TEST(JsonRecordReaderTest, TheEdgesOfTheRangeStillRead) {
  Counts out;
  // -2^63-1 has no double of its own: as JSON text it reads as the double -2^63, the smallest value.
  JsonRecordReader::Read(nlohmann::json::parse(R"({"s64": -9223372036854775809, "u64": 18446744073709551615,
                                                   "s32": -2147483648})"),
                         out, "reply");
  EXPECT_EQ(out.signed64, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(out.unsigned64, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(out.signed32, std::numeric_limits<int>::min());

  JsonRecordReader::Read(nlohmann::json{{"s64", 9223372036854774784.0}, {"s32", 2147483647.0}}, out, "reply");
  EXPECT_EQ(out.signed64, 9223372036854774784LL) << "the largest double below 2^63";
  EXPECT_EQ(out.signed32, std::numeric_limits<int>::max());
}

struct Position {
  float x = 0.0f;
  double y = 0.0;
  static auto jsonFields() { return std::tuple{JsonField{"x", &Position::x}, JsonField{"y", &Position::y}}; }
};

// Narrowing a finite double beyond FLT_MAX into a float is undefined: such a
// number is refused for a float field, while a double field takes it.
TEST(JsonRecordReaderTest, NumbersBeyondAFloatFieldAreRefused) {
  struct Case {
    const char* text;
    bool reads;
    float x;
  };
  const Case cases[] = {
      {R"({"x": 1e300})", false, 0},
      {R"({"x": -1e39})", false, 0},
      {R"({"x": 3.4e38, "y": 1e300})", true, 3.4e38f},
      {R"({"x": -3.4028234663852886e38})", true, -std::numeric_limits<float>::max()},
      {R"({"x": 1e-50})", true, 0.0f},
      {R"({"x": 12})", true, 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Position out;
    try {
      out = JsonRecordReader::FromText<Position>(c.text);
      EXPECT_TRUE(c.reads) << "read as " << out.x;
      EXPECT_EQ(out.x, c.x);
    } catch (const ValueFormatError& e) {
      EXPECT_FALSE(c.reads) << e.what();
      EXPECT_NE(std::string(e.what()).find("'x'"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
