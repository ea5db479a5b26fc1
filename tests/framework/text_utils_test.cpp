// Text and number helpers: zero filling, money texts, words and
// punctuation of Chinese and English text, lengths in code units, UTF-8
// clean-up, escapes, addresses, fixed-point numbers and the input checks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/utils/Commom.h"
#include "framework/utils/Mathfx.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"

namespace {

using Words = std::vector<std::string>;

TEST(UtilsTextTest, IntToLeastStringFillsWithZeros) {
  struct Case { int value, num; const char* text; };
  for (const auto& c : std::vector<Case>{{7, 2, "07"}, {123, 2, "123"}, {5, 0, "5"}, {0, 3, "000"}, {-5, 3, "-05"}, {-5, 1, "-5"}})
    EXPECT_EQ(Utils::IntToLeastString(c.value, c.num), c.text) << c.value << ", " << c.num;
}

TEST(UtilsTextTest, PennyToYuanWritesShortestFen) {
  struct Case { int fen; const char* text; };
  const std::vector<Case> cases = {
      {0, "0.00"},   {5, "0.05"},   {100, "1.00"},          {1200, "12.00"},           {1250, "12.5"},
      {1234, "12.34"}, {1205, "12.05"}, {9999999, "99999.99"}, {123456789, "1234567.89"}, {-250, "-2.5"},
      {-5, "-0.05"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::PennyToYuan(c.fen), c.text) << c.fen;
}

TEST(UtilsTextTest, WordsOfEnglishAndChineseText) {
  struct Case { const char* text; Words words; };
  const std::vector<Case> cases = {
      {"I can't see it.", {"I", "can't", "see", "it"}},
      {"rock'n'roll", {"rock'n", "roll"}},           // one apostrophe per word
      {"the dogs' toys", {"the", "dogs", "toys"}},   // a trailing apostrophe is not part of it
      {"don't-stop a1_b2", {"don't", "stop", "a1_b2"}},
      {"我爱 English 课。", {"我爱", "English", "课"}},   // Chinese characters are word characters
      {"１２３ go", {"１２３", "go"}},
      {"", {}},
      {" ,.! ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::ToListOfWord(c.text), c.words) << c.text;
}

TEST(UtilsTextTest, SymbolClearRemovesThePunctuationOfAnswers) {
  struct Case { const char* text; const char* cleared; };
  const std::vector<Case> cases = {
      {"Hello, world!", "Hello world"},  {"你好，世界。", "你好世界"},   {"I can't", "I can't"},
      {"“quoted” ‘x’", "quoted x"},      {"a-b_c", "abc"},             {"[x]^(y)", "xy"},
      {"100%￥…—", "100"},                {"《书》：好！？", "书好"},      {"a/b·c、d；e", "abcde"},
      {"tab\tstays", "tab\tstays"},      {"😀!", "😀"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::StringSymbolClear(c.text), c.cleared) << c.text;
}

TEST(UtilsTextTest, CharactersAndJoins) {
  EXPECT_EQ(Utils::stringToList("ab中😀"), (Words{"a", "b", "中", "😀"}));
  EXPECT_TRUE(Utils::stringToList("").empty());
  const Words words{"a", "b", "c"};
  EXPECT_EQ(Utils::listToString(words, "-"), "a-b-c");
  EXPECT_EQ(Utils::listToString(Words{}, "-"), "");
  EXPECT_EQ(Utils::listToString(Utils::stringToList("中文"), ""), "中文");
}

TEST(UtilsTextTest, StringLengthCountsCommonChineseTwice) {
  struct Case { const char* text; int width; };
  const std::vector<Case> cases = {
      {"ab中文", 6}, {"", 0}, {"😀", 2}, {"\u4E00", 2}, {"\u9FA5", 2}, {"\u9FA6", 1}, {"。", 1}, {"é", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::getStringLength(c.text), c.width) << c.text;
}

TEST(UtilsTextTest, Utf8CleanUpDropsALeadingMarkOnlyWhenMoreFollows) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(Utils::GetUTF8String(bom + "abc"), "abc");
  EXPECT_EQ(Utils::GetUTF8String(bom), bom);
  EXPECT_EQ(Utils::GetUTF8String("中文"), "中文");
  EXPECT_EQ(Utils::GetUTF8String(bom + "a\xFF"), "a" + replacement);
  EXPECT_EQ(Utils::GetUTF_8("中文"), "中文");
  EXPECT_EQ(Utils::GetUTF_8("\xED\xA0\x80"), replacement + replacement + replacement);   // an encoded lone surrogate
}

TEST(UtilsTextTest, UnicodeEscapesAreReplacedInOnePass) {
  struct Case { const char* text; const char* result; };
  const std::vector<Case> cases = {
      {"//u4e2d//u6587", "中文"},
      {"a//u4E2Db", "a中b"},
      {"//uZZZZ and //u12", "//uZZZZ and //u12"},        // not escapes: kept, and the call returns
      {"//u4e2d//uXYZ1//u6587", "中//uXYZ1文"},
      {"//u002f/u4e2d", "//u4e2d"},                       // a written "/" does not start a new escape
      {"///u4e2d", "/中"},
      {"//ud83d//ude00", "😀"},                           // an escaped surrogate pair is one character
      {"//ud83d", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::UnicodeToChinese(c.text), c.result) << c.text;
}

TEST(UtilsTextTest, HtmlNamesAndHttpPrefixes) {
  struct Case { const char* url; const char* name; };
  const std::vector<Case> cases = {
      {"a/b/page.html?x=1", "page"},   {"a/b/file.txt", "file"},       {"abc", ""},      {"", ""},
      {"http://x.com/a/index.html", "index"}, {"http://host/path?q=1", "path"}, {"http://host/a.b/c", "a"},
      {"a/b/page.html?x=1.html?y", "page.html?x=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::getHtmlName(c.url), c.name) << c.url;

  EXPECT_EQ(Utils::SwitchToHttp("http://a/b", "https://h/"), "http://a/b");
  EXPECT_EQ(Utils::SwitchToHttp("HTTPS://a/b", "https://h/"), "HTTPS://a/b");
  EXPECT_EQ(Utils::SwitchToHttp("a/b", "https://h/"), "https://h/a/b");
  EXPECT_EQ(Utils::SwitchToHttp("htt", "h:"), "h:htt");
}

TEST(UtilsTextTest, FixedPointNumbers) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case { float value; int fixed; };
  const std::vector<Case> cases = {
      {1.5f, 150000}, {-1.5f, -150000}, {0.000015f, 1}, {-0.000015f, -1}, {0, 0},
      {1e6f, std::numeric_limits<int>::max()}, {-1e6f, std::numeric_limits<int>::min()},
      {kInf, std::numeric_limits<int>::max()}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::floatToInt(c.value), c.fixed) << c.value;
  EXPECT_FLOAT_EQ(Utils::intToFloat(150000), 1.5f);
  EXPECT_FLOAT_EQ(Utils::intToFloat(-1), -0.00001f);
}

TEST(UtilsTextTest, InputChecks) {
  struct Case { bool (*check)(std::string_view); const char* name; const char* input; bool passes; };
  const std::vector<Case> cases = {
      {Utils::IsEmail, "IsEmail", "a.b@c.com", true},
      {Utils::IsEmail, "IsEmail", " user_1@mail.example.cn ", true},
      {Utils::IsEmail, "IsEmail", "a@例子.中国", true},   // Unicode word characters after the "@"
      {Utils::IsEmail, "IsEmail", "张三@example.com", false},
      {Utils::IsEmail, "IsEmail", "a@b", false},
      {Utils::IsEmail, "IsEmail", "a@b.c", false},
      {Utils::IsIDCard, "IsIDCard", "110101199003074514", true},
      {Utils::IsIDCard, "IsIDCard", "110101900307451", true},
      {Utils::IsIDCard, "IsIDCard", "1101011990030745", false},
      {Utils::IsIDCard, "IsIDCard", "11010119900307451X", false},
      {Utils::IsIP, "IsIP", "192.168.1.1", true},
      {Utils::IsIP, "IsIP", "255.255.255.255", true},
      {Utils::IsIP, "IsIP", "001.2.3.4", true},
      {Utils::IsIP, "IsIP", "256.1.1.1", false},
      {Utils::IsIP, "IsIP", "01.2.3.4", false},
      {Utils::IsIP, "IsIP", "1.2.3", false},
      {Utils::IsNumber, "IsNumber", "", true},
      {Utils::IsNumber, "IsNumber", "0123", true},
      {Utils::IsNumber, "IsNumber", "12a", false},
      {Utils::IsNumber, "IsNumber", "-1", false},
      {Utils::IsPhoneNumber, "IsPhoneNumber", "13812345678", true},
      {Utils::IsPhoneNumber, "IsPhoneNumber", "1581234567899", true},   // no end anchor
      {Utils::IsPhoneNumber, "IsPhoneNumber", "16612345678", false},
      {Utils::IsPhoneNumber, "IsPhoneNumber", "1381234567", false},
      {Utils::IsNumeric, "IsNumeric", ".", true},
      {Utils::IsNumeric, "IsNumeric", "+", true},
      {Utils::IsNumeric, "IsNumeric", "-1.5", true},
      {Utils::IsNumeric, "IsNumeric", "", false},
      {Utils::IsNumeric, "IsNumeric", "1.2.3", false},
      {Utils::IsNumeric, "IsNumeric", "1e5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.input), c.passes) << c.name << "(\"" << c.input << "\")";
}

TEST(UtilsTextTest, PasswordGradesAreLogged) {
  struct Case { const char* password; int grade; const char* line; };
  const std::vector<Case> cases = {
      {"abcd123!", 3, "密码程度:复杂"},      {"abc12345", 2, "密码程度：中等"},   {"abc.defg", 2, "密码程度：中等"},
      {"abcdefgh", 1, "密码程度：容易"},     {"12345678", 1, "密码程度：容易"},   {"!@#$%^&*", 1, "密码程度：容易"},
      {"Ab1:Ab1:Ab1:Ab1", 3, "密码程度:复杂"}, {"abc", 0, "没有符合要求的表达式"}, {"Ab1:Ab1:Ab1:Ab1:", 0, "没有符合要求的表达式"},
      {"abcd 1234", 0, "没有符合要求的表达式"}, {"abcdefg中", 0, "没有符合要求的表达式"},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    EXPECT_EQ(Utils::PassVenify(c.password), c.grade) << c.password;
    EXPECT_EQ(log.texts(core::LogLevel::Info), std::vector<std::string>{c.line}) << c.password;
  }
}

TEST(UtilsTextTest, StarsAndClamping) {
  struct StarCase { float result; int stars; };
  for (const auto& c : std::vector<StarCase>{{0.9f, 0}, {0.81f, 0}, {0.8f, 1}, {0.7f, 1}, {0.6f, 2}, {0, 2}})
    EXPECT_EQ(Commom::GetWinStar(c.result), c.stars) << c.result;

  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct ClampCase { float a, clamped; };
  for (const auto& c : std::vector<ClampCase>{{1.5f, 1}, {0.5f, 0.5f}, {-0.5f, 0}, {kInf, 1}, {-kInf, 0},
                                              {std::numeric_limits<float>::quiet_NaN(), 0}})
    EXPECT_EQ(Mathfx::Clamp01(c.a), c.clamped) << c.a;
}

}  // namespace
