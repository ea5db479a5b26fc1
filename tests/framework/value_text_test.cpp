// Value texts: vectors, rotations and colours read and written as text,
// the number formats they are written with, and the older Utils forms.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utils/ColorExtension.h"
#include "framework/utils/NumberText.h"
#include "framework/utils/QuaternionExtension.h"
#include "framework/utils/StringExtension.h"
#include "framework/utils/UtilsValues.h"
#include "framework/utils/ValueFormatError.h"
#include "framework/utils/VectorExtension.h"
#include "platform/core/Log.h"

namespace {

// Pins the exact text the value writers produce and how the readers treat good, odd and malformed
// text. Number formatting and parsing are tested first, because the vector, rotation and colour
// texts are made of such numbers. Later tests feed writer output back into the readers, so a
// change of separator, rounding or digit count shows up on both sides. Bad input ends in one of
// two ways, a logged error with a default value or a thrown ValueFormatError, and a LogCapture
// made before the call tells them apart.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The readers go through float arithmetic, so components are compared with gtest's tolerance of 4
// units in the last place. The text under test goes in as the message, because the loops call this
// for many inputs.
void expectVec3(const glm::vec3& v, float x, float y, float z, const std::string& what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
  EXPECT_FLOAT_EQ(v.z, z) << what;
}

void expectColor(const engine::Color& c, float r, float g, float b, float a, const std::string& what) {
  EXPECT_FLOAT_EQ(c.r, r) << what;
  EXPECT_FLOAT_EQ(c.g, g) << what;
  EXPECT_FLOAT_EQ(c.b, b) << what;
  EXPECT_FLOAT_EQ(c.a, a) << what;
}

TEST(NumberTextTest, FloatFormatsRoundTheExactValueWithTiesToEven) {
  struct Case { float value; const char* format; const char* text; };
  // Rounding works on the stored binary value, not the decimal literal. 0.125f is an exact tie and
  // goes to the even 0.12, whereas 1.005f is stored slightly below 1.005 and gives 1.00, and
  // 12.345f slightly above and gives 12.35. An empty format keeps seven significant digits and
  // turns to an exponent for 12345678 and 1e-5, but not yet for 1234567 or 0.0001.
  const std::vector<Case> cases = {
      {0.125f, "F2", "0.12"},  {0.375f, "f2", "0.38"},  {2.5f, "F0", "2"},      {3.5f, "f0", "4"},
      {-2.5f, "F0", "-2"},     {1.005f, "F2", "1.00"},  {12.345f, "f2", "12.35"}, {0.5f, "f5", "0.50000"},
      {1.0f, "F", "1.00"},     {1234.5f, "f0", "1234"},
      {1.0f / 3.0f, "", "0.3333333"}, {0.1f, "", "0.1"},   {100.0f, "G", "100"},   {1234567.0f, "", "1234567"},
      {12345678.0f, "", "1.234568E+07"}, {1e-5f, "", "1E-05"}, {0.0001f, "", "0.0001"}, {1.25f, "G2", "1.2"},
      {1.5e7f, "g", "1.5e+07"}, {-0.0f, "", "-0"},
      {kNaN, "F2", "NaN"},     {kInf, "", "Infinity"},  {-kInf, "f0", "-Infinity"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberText::formatFloat(c.value, c.format), c.text) << c.value << " with \"" << c.format << "\"";
}

TEST(NumberTextTest, DoublesPrintUpToFifteenDigitsAndIntegersInDecimalOrHex) {
  EXPECT_EQ(NumberText::formatDouble(10.0, ""), "10");
  // The sum is 0.30000000000000004 as a double; the stray digit lies beyond the fifteenth and is
  // rounded away.
  EXPECT_EQ(NumberText::formatDouble(0.1 + 0.2, ""), "0.3");
  EXPECT_EQ(NumberText::formatDouble(1e20, ""), "1E+20");
  EXPECT_EQ(NumberText::formatDouble(123456789012345678.0, ""), "1.23456789012346E+17");

  struct Case { int value; const char* format; const char* text; };
  // The number in the format is a minimum width, so 0x1FE keeps its three digits under X2. A
  // negative value in hex prints its 32-bit two's complement pattern, and D3 pads the digits
  // without counting the sign, giving -007.
  const std::vector<Case> cases = {
      {255, "X2", "FF"}, {5, "X2", "05"},  {10, "x", "a"},      {0x1FE, "X2", "1FE"}, {-1, "X2", "FFFFFFFF"},
      {7, "D3", "007"},  {-7, "D3", "-007"}, {-42, "", "-42"}, {1234, "d2", "1234"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberText::formatInt(c.value, c.format), c.text) << c.value << " with \"" << c.format << "\"";
}

TEST(NumberTextTest, UnsupportedFormatsAreRejected) {
  // X2 is valid for integers but refused for floats, and F2 the other way round in the loop below.
  for (const char* format : {"Q", "F100", "0.00", "Fx", "N2", "X2"})
    EXPECT_THROW(NumberText::formatFloat(1.0f, format), std::invalid_argument) << format;
  for (const char* format : {"F2", "G5", "E"}) EXPECT_THROW(NumberText::formatInt(1, format), std::invalid_argument) << format;
}

TEST(NumberTextTest, ParsesDecimalFloatsAndRejectsEverythingElse) {
  struct Case { const char* text; float value; };
  // Surrounding white space is skipped. A value too large for a float becomes an infinity and one
  // too small becomes 0; neither is an error.
  const std::vector<Case> good = {
      {" 1.5 ", 1.5f}, {"+2", 2.0f}, {"-0.5", -0.5f}, {"1e3", 1000.0f}, {"1E-2", 0.01f}, {".5", 0.5f},
      {"5.", 5.0f},    {"\t7\n", 7.0f}, {"1e39", kInf}, {"-1e39", -kInf}, {"1e-50", 0.0f}, {"Infinity", kInf},
      {"-infinity", -kInf},
  };
  for (const auto& c : good) EXPECT_FLOAT_EQ(NumberText::parseFloat(c.text), c.value) << c.text;
  // NaN compares unequal even to itself, so it cannot sit in the table above.
  EXPECT_TRUE(std::isnan(NumberText::parseFloat("NaN")));

  // The refusal of "(1" and "1)" matters to the vector readers: a parenthesis they fail to strip
  // surfaces as an exception here.
  for (const char* bad : {"", " ", ".", "1e", "1,5", "0x10", "inf", "1.2.3", "(1", "1 2", "1)", "+-1", "e5"})
    EXPECT_THROW(NumberText::parseFloat(bad), ValueFormatError) << '"' << bad << '"';
}

TEST(StringExtensionTest, Vector3ReadsWithOrWithoutParentheses) {
  struct Case { const char* text; float x, y, z; };
  const std::vector<Case> cases = {
      {"(1.5, 2,3)", 1.5f, 2, 3}, {"1.5,2,3", 1.5f, 2, 3}, {" 1.5 , 2 ,3 ", 1.5f, 2, 3},
      {"-1e2,+2.5E-1,0", -100, 0.25f, 0}, {"(1,2,3)", 1, 2, 3}, {"(-1, -2,-3)", -1, -2, -3},
  };
  core::LogCapture log;
  for (const auto& c : cases) expectVec3(StringExtension::ToVector3(c.text), c.x, c.y, c.z, c.text);
  EXPECT_TRUE(log.lines().empty());
}

// The logged message quotes the text as it was passed in, parentheses included.
TEST(StringExtensionTest, Vector3WithAWrongItemCountLogsAndGivesZero) {
  for (const char* text : {"1,2", "1,2,3,4", "", "(1,2,3,4)"}) {
    core::LogCapture log;
    expectVec3(StringExtension::ToVector3(text), 0, 0, 0, text);
    EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{std::string(text) + " is invalid Vector3"});
  }
}

// Each text splits into three items, so the count check passes and the number parser throws. In
// "(1,2,3" the opening parenthesis makes the reader drop the last character too, which empties the
// "3"; "1,2,3)" has no opening one, so its ")" stays.
TEST(StringExtensionTest, ItemsThatAreNotNumbersReachTheCaller) {
  // " (1,2,3)": the dropped first character is the space, leaving "(1".
  for (const char* text : {" (1,2,3)", "1,a,3", "1,,3", "(,2,3)", "(1,2,3", "1,2,3)"})
    EXPECT_THROW(StringExtension::ToVector3(text), ValueFormatError) << text;
}

TEST(StringExtensionTest, Vector2IgnoresItemsAfterTheSecond) {
  auto v = StringExtension::ToVector2("(1,2)");
  EXPECT_EQ(v, glm::vec2(1, 2));
  EXPECT_EQ(StringExtension::ToVector2("1,2,3"), glm::vec2(1, 2));
  // With a "(" the second item loses its last character: "2" becomes empty.
  EXPECT_THROW(StringExtension::ToVector2("(1,2,3)"), ValueFormatError);
  EXPECT_THROW(StringExtension::ToVector2("1"), ValueFormatError);
}

TEST(StringExtensionTest, QuaternionReadsXYZWInItemOrder) {
  core::LogCapture log;
  // The text order is x, y, z, w, but the glm::quat constructor used below takes w first, so
  // "0,0,0,1" equals quat(1, 0, 0, 0).
  glm::quat q = StringExtension::ToQuaternion("1,2,3,4");
  EXPECT_FLOAT_EQ(q.x, 1);
  EXPECT_FLOAT_EQ(q.y, 2);
  EXPECT_FLOAT_EQ(q.z, 3);
  EXPECT_FLOAT_EQ(q.w, 4);   // not normalised
  EXPECT_EQ(StringExtension::ToQuaternion("0,0,0,1"), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(StringExtension::ToQuaternion("(0.5, 0.5,0.5,0.5)"), glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(log.lines().empty());

  // A wrong item count falls back to the identity rotation, not to all zeros as for vectors.
  EXPECT_EQ(StringExtension::ToQuaternion("0,0,1"), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(log.texts(core::LogLevel::Error), std::vector<std::string>{"0,0,1 is invalid Quaternion"});
}

TEST(StringExtensionTest, ColoursReadAsHexPairs) {
  core::LogCapture log;
  expectColor(StringExtension::ToColor("FF0000FF"), 1, 0, 0, 1, "opaque red");
  expectColor(StringExtension::ToColor("ff008080"), 1, 0, 128 / 255.0f, 128 / 255.0f, "lower case");
  expectColor(StringExtension::ToColor("00FF00FF0102"), 0, 1, 0, 1, "digits after the eighth");
  expectColor(StringExtension::ToColor("0000FF80\n"), 0, 0, 1, 128 / 255.0f, "a final line end passes the check");
  EXPECT_TRUE(log.lines().empty());

  EXPECT_THROW(StringExtension::ToColor("FF0000"), ValueFormatError);   // passes the check, lacks alpha

  // Texts that fail the digit check are logged and give transparent black, unlike the six digits
  // above, which throw.
  for (const char* text : {"#FF0000FF", "", "FF 0000FF", "GG0000FF"}) {
    core::LogCapture bad;
    expectColor(StringExtension::ToColor(text), 0, 0, 0, 0, text);
    EXPECT_EQ(bad.texts(core::LogLevel::Error), std::vector<std::string>{std::string(text) + " is invalid hex"});
  }
}

TEST(StringExtensionTest, FillColorWrapsEveryOccurrence) {
  EXPECT_EQ(StringExtension::stringFillColor("cat and cat", "cat", "#FF0000"),
            "[color=#FF0000]cat[/color] and [color=#FF0000]cat[/color]");
  EXPECT_EQ(StringExtension::stringFillColor("苹果apple", "苹果", "#00FF00"), "[color=#00FF00]苹果[/color]apple");
  EXPECT_EQ(StringExtension::stringFillColor("dog", "cat", "#FF0000"), "dog");
  // An empty search word leaves the text as it is.
  EXPECT_EQ(StringExtension::stringFillColor("dog", "", "#FF0000"), "dog");
}

TEST(VectorExtensionTest, TextsHaveTheirUnevenSpaces) {
  // Only the first comma is followed by a space. Texts already written this way rely on it staying
  // so.
  EXPECT_EQ(VectorExtension::ToStringf(glm::vec3(1, 2, 3), "f2"), "(1.00, 2.00,3.00)");
  EXPECT_EQ(VectorExtension::ToStringf(glm::vec2(1, 2), "f0"), "(1, 2)");
  EXPECT_EQ(VectorExtension::ToStringf(glm::vec3(0.1f, 1.0f / 3, 1e7f), ""), "(0.1, 0.3333333,1E+07)");
  EXPECT_EQ(QuaternionExtension::ToStringf(glm::quat(1, 0, 0, 0), "f1"), "(0.0, 0.0,0.0,1.0)");
  EXPECT_EQ(QuaternionExtension::ToStringf(glm::quat(4, 1, 2, 3), "f0"), "(1, 2,3,4)");
}

TEST(VectorExtensionTest, WrittenTextsReadBack) {
  const std::vector<glm::vec3> vectors = {{1, 2, 3}, {-1.25f, 0, 1e4f}, {0.33333f, -7.5f, 2}};
  for (const auto& v : vectors)
    for (const char* format : {"f2", "f5", ""}) {
      auto text = VectorExtension::ToStringf(v, format);
      auto back = StringExtension::ToVector3(text);
      // Two decimals can be off by at most half of 0.01, hence the tolerance: 0.33333 comes back
      // as 0.33.
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v[i], 0.005f) << text;
      EXPECT_EQ(Utils::StringToVector3(text), back) << text;
    }

  auto v2 = glm::vec2(12.5f, -3);
  EXPECT_EQ(StringExtension::ToVector2(VectorExtension::ToStringf(v2, "f5")), v2);
  EXPECT_EQ(Utils::StringToVector2(Utils::Vector2ToString(v2, "f0")), glm::vec2(12, -3));   // 12.5 to even

  // All components are multiples of 0.25, which two decimals hold exactly, so the comparisons can
  // be exact.
  auto q = glm::quat(0.5f, -0.5f, 0.25f, 0.75f);
  EXPECT_EQ(StringExtension::ToQuaternion(QuaternionExtension::ToStringf(q, "f5")), q);
  EXPECT_EQ(Utils::StringToQuat(Utils::QuatToString(q, "f2")), q);
}

TEST(VectorExtensionTest, NoPointIsAllThreeComponentsNaN) {
  // The marker is made of NaNs, so == would never match it; callers need this test instead.
  EXPECT_TRUE(VectorExtension::IsKNoPoint(VectorExtension::kNoPoint));
  EXPECT_TRUE(VectorExtension::IsKNoPoint(glm::vec3(kNaN, kNaN, kNaN)));
  EXPECT_FALSE(VectorExtension::IsKNoPoint(glm::vec3(kNaN, 0, kNaN)));
  EXPECT_FALSE(VectorExtension::IsKNoPoint(glm::vec3(0, 0, 0)));
  EXPECT_TRUE(VectorExtension::IsKNoPoint(StringExtension::ToVector3(VectorExtension::ToStringf(VectorExtension::kNoPoint, "f2"))));
}

TEST(ColorExtensionTest, HexRoundsHalvesToEvenAndHoldsTheRange) {
  struct Case { engine::Color color; const char* hex; };
  // Each channel is multiplied by 255 and rounded: 126.5 goes to 126 (7E), 127.5 to 128 (80), 0.5
  // to 0 and 1.5 to 2. Out of range, 2 and infinity give FF, while -1 and NaN give 00.
  const std::vector<Case> cases = {
      {{1, 0, 0, 1}, "FF0000FF"},
      {{126.5f / 255, 127.5f / 255, 0.5f / 255, 1.5f / 255}, "7E800002"},
      {{0.25f, 0.75f, 0.5f, 0}, "40BF8000"},
      {{2, -1, kNaN, kInf}, "FF0000FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorExtension::ToHex(c.color), c.hex);
    EXPECT_EQ(Utils::ColorToHex(c.color), c.hex);
  }
}

TEST(ColorExtensionTest, EveryByteSurvivesARoundTrip) {
  for (int b = 0; b < 256; ++b) {
    // Green runs opposite to red and never equals it, since 255 is odd, so swapped channels would
    // fail at every step.
    engine::Color c{b / 255.0f, (255 - b) / 255.0f, b / 255.0f, 1};
    auto hex = ColorExtension::ToHex(c);
    EXPECT_EQ(hex.substr(0, 2), NumberText::formatInt(b, "X2"));
    EXPECT_EQ(StringExtension::ToColor(hex), c) << hex;
  }
}

TEST(UtilsValuesTest, OlderReadersTakeTheItemsTheyNeedAndNeverLog) {
  core::LogCapture log;
  expectVec3(Utils::StringToVector3("1,2,3,4"), 1, 2, 3, "items after the third");
  expectVec3(Utils::StringToVector3("(1, 2,3)"), 1, 2, 3, "parentheses");
  EXPECT_EQ(Utils::StringToVector2("(3,4)"), glm::vec2(3, 4));
  // The fifth item is ignored, and the fourth is w, the first constructor argument.
  EXPECT_EQ(Utils::StringToQuat("1,2,3,4,5"), glm::quat(4, 1, 2, 3));
  EXPECT_THROW(Utils::StringToVector3("1,2"), ValueFormatError);
  EXPECT_THROW(Utils::StringToQuat("0,0,1"), ValueFormatError);
  // "(1,2,3,4)": the last item used is "3", which loses its only character.
  EXPECT_THROW(Utils::StringToVector3("(1,2,3,4)"), ValueFormatError);
  EXPECT_TRUE(log.lines().empty());
}

TEST(UtilsValuesTest, HexToColorReadsPairsWithoutTheDigitCheck) {
  expectColor(Utils::HexToColor("FF000080"), 1, 0, 0, 128 / 255.0f, "plain");
  // The numbers between the commas are not read; the comma alone decides the result.
  expectColor(Utils::HexToColor("255,0,0,255"), 1, 1, 1, 1, "a comma means opaque white");
  // The pairs are " F", "00", "FF" and "0F", so red is 15.
  expectColor(Utils::HexToColor(" F00FF0F"), 15 / 255.0f, 0, 1, 15 / 255.0f, "a pair may have a space");
  EXPECT_THROW(Utils::HexToColor("#FF0000FF"), ValueFormatError);
  // Red and green can be read, but no digits remain for blue.
  EXPECT_THROW(Utils::HexToColor("FF00"), ValueFormatError);
}

}  // namespace
