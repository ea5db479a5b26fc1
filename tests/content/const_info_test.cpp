// Course constants: grade codes and titles, reading times, stars and score
// levels, reference-text cleaning, the number-word table, part-of-speech
// tags and the stored count of tiny diamonds.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "content/ConstInfo.h"
#include "framework/utils/PlayerPrefsDefine.h"
#include "platform/engine/Settings.h"
#include "support/EngineTest.h"

namespace {

// Tables of inputs and expected answers pin down the ConstInfo helpers, with the values on either
// side of each limit listed together. Input outside the known range gets a fallback that differs
// from helper to helper, such as -1, an empty text, "所有单元" or "other", so callers cannot test for
// one common failure value. The text and number helpers are called directly and need no set-up.
// Only the diamond count is kept in the engine's settings, and its tests therefore run on the
// engine fixture.
TEST(ConstInfoTest, GradeCodesTitlesAndIndexes) {
  const std::vector<std::string> titles{"一年级(上)", "一年级(下)", "二年级(上)", "二年级(下)",
                                        "三年级(上)", "三年级(下)", "四年级(上)", "四年级(下)",
                                        "五年级(上)", "五年级(下)", "六年级(上)", "六年级(下)"};
  for (int year = 1; year <= 6; ++year) {
    for (int term = 0; term <= 1; ++term) {
      const int code = year * 10 + term;
      const int index = (year - 1) * 2 + term;
      EXPECT_EQ(ConstInfo::GetGradeIndex(code), index) << code;
      EXPECT_EQ(ConstInfo::GetGrade(code), titles[static_cast<std::size_t>(index)]) << code;
    }
  }
  // Both digits have to be valid: 12 has a good year but term 2, 1 has year 0, and 70 lies past
  // the sixth year.
  for (int code : {0, 1, 9, 12, 19, 22, 62, 70, 100, -10}) {
    EXPECT_EQ(ConstInfo::GetGradeIndex(code), -1) << code;
    EXPECT_EQ(ConstInfo::GetGrade(code), "") << code;
  }
}

TEST(ConstInfoTest, YearAndUnitTitles) {
  const std::vector<std::string> years{"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"};
  // Years are counted from 0 here, while units below are counted from 1, hence the i - 1 in that
  // loop.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ConstInfo::GetGradeForIndex(i), years[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ConstInfo::GetGradeForIndex(-1), "");
  EXPECT_EQ(ConstInfo::GetGradeForIndex(6), "");

  const std::vector<std::string> units{"一单元", "二单元", "三单元", "四单元", "五单元", "六单元"};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(ConstInfo::GetUniltForIndex(i), units[static_cast<std::size_t>(i - 1)]);
  for (int i : {0, 7, -1}) EXPECT_EQ(ConstInfo::GetUniltForIndex(i), "所有单元") << i;
}

TEST(ConstInfoTest, ReadingTimeCountsCharactersNotBytes) {
  struct Case {
    std::string text;
    float seconds;
  };
  const std::vector<Case> cases{
      {"", 2},
      {"123456789", 2},
      {"123456789012", 3},
      {"1234567890123456", 4},
      {"一二三四五六七八九十百千", 3},   // 12 characters, 36 bytes
      {"😀😀😀😀😀😀", 3},               // 6 characters outside the basic plane count twice, as in UTF-16
  };
  // The cases fit a quarter second per UTF-16 unit, cut to whole seconds, with a minimum of 2.
  // Nine characters give 9 / 4 = 2, sixteen give 4, and six emoji count as twelve units and give
  // 3.
  for (const auto& c : cases) EXPECT_EQ(ConstInfo::GetTime(c.text), c.seconds) << c.text;
}

TEST(ConstInfoTest, StarsScoreLevelsAndWrongScores) {
  const std::vector<std::pair<int, int>> stars{{10, 3}, {8, 3}, {7, 2}, {6, 2}, {5, 1},
                                               {1, 1},  {0, 0}, {-3, 0}, {std::numeric_limits<int>::min(), 0}};
  for (const auto& [score, expected] : stars) EXPECT_EQ(ConstInfo::GetStarOfStore(score), expected) << score;

  const std::vector<std::pair<float, std::string>> levels{
      {100, "Perfect"}, {80.01f, "Perfect"}, {80, "Great"},   {60.5f, "Great"},
      {60, "NotBad"},   {0, "NotBad"},       {-5, "NotBad"}, {std::numeric_limits<float>::quiet_NaN(), "NotBad"}};
  // The limits themselves belong to the lower level: 80 is "Great" and 60 is "NotBad". NaN
  // compares false with everything, so it must end in the last level.
  for (const auto& [score, expected] : levels) EXPECT_EQ(ConstInfo::GetScoreLevel(score), expected) << score;

  EXPECT_EQ(ConstInfo::GetWrong2Score(73), 27);
  EXPECT_EQ(ConstInfo::GetWrong2Score(0), 100);
}

TEST(ConstInfoTest, IgnoreSymbolBlanksSentencePunctuationOnly) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Hello! How are you?", "Hello  How are you "},
      {"I can't; you can.", "I can't  you can "},
      {"ice-cream, please...", "ice cream, please   "},
      {"你好。再见！", "你好。再见！"},   // full-width marks are kept
      {"", ""},
  };
  // Each mark becomes one blank and existing blanks stay, so "! " turns into two spaces and "..."
  // into three. The apostrophe is kept, the hyphen is not.
  for (const auto& [text, cleaned] : cases) EXPECT_EQ(ConstInfo::IgnoreSymbol(text), cleaned) << text;
}

TEST(ConstInfoTest, NumberWordTable) {
  const std::vector<std::pair<std::string, std::string>> entries{
      {"0", "0/zero"},   {"7", "7/seven"},     {"13", "13/thirteen"}, {"20", "20/twenty"},
      {"30", "30/thirty"}, {"90", "90/ninety"}, {"100", "100/hundred"}};
  // The key is matched as text, not as a number, which is why "05" and " 3" in the list below find
  // nothing.
  for (const auto& [word, entry] : entries) EXPECT_EQ(ConstInfo::CompareTopic(word), entry);
  for (const char* word : {"05", "21", "99", "101", "-1", "three", "3.0", " 3", ""})
    EXPECT_EQ(ConstInfo::CompareTopic(word), "") << word;
}

TEST(ConstInfoTest, TopicTableListsEachNumberWordInOrder) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"I have 3 apples and 10 pears.", "[number_replace] 3/three|10/ten|"},
      {"3 and 3 again", "[number_replace] 3/three|3/three|"},
      {"It is 3:15.", "[number_replace] 3/three|15/fifteen|"},
      {"I have three apples.", ""},
      {"Room 21 or 5's", ""},   // 21 is not in the table; 5's is one word
      {"", ""},
  };
  // Repeated numbers are listed again, and every entry ends with a bar, the last one too. Without
  // any entry the result is empty, with no "[number_replace]" heading.
  for (const auto& [topic, table] : cases) EXPECT_EQ(ConstInfo::GetTopicTableOfNumber(topic), table) << topic;
}

TEST(ConstInfoTest, PartOfSpeechTags) {
  const std::vector<std::pair<PartOfSpeechType, std::string>> cases{
      {PartOfSpeechType::none, "group"}, {PartOfSpeechType::group, "group"}, {PartOfSpeechType::n, "n"},
      {PartOfSpeechType::v, "v"},        {PartOfSpeechType::adj, "adj"},     {PartOfSpeechType::ad, "ad"},
      {PartOfSpeechType::vt, "other"},   {PartOfSpeechType::abbr, "other"},
      {static_cast<PartOfSpeechType>(99), "other"}};
  // Both none and group give "group", whereas values without a tag of their own give "other".
  for (const auto& [pos, tag] : cases) EXPECT_EQ(ConstInfo::WordPos(pos), tag) << static_cast<int>(pos);
}

class TinyDiamondTest : public EngineTest {};

TEST_F(TinyDiamondTest, StoredUnderItsKeyAtOnce) {
  EXPECT_EQ(ConstInfo::TinyDiamond(), 0);
  ConstInfo::TinyDiamond(42);
  // Reading the setting directly shows that the setter has stored the value, not just remembered
  // it for its own getter.
  EXPECT_EQ(engine::Settings::getInt(PlayerPrefsDefine::Record_TinyDiamond), 42);
  EXPECT_EQ(ConstInfo::TinyDiamond(), 42);
}

TEST_F(TinyDiamondTest, AStoredValueBeyondIntRangeReadsClamped) {
  // 2^40 has only zeros in its low 32 bits, so a plain narrowing to int would typically read 0
  // instead of the limit. The one is made 64 bits wide first because shifting an int by 40 is
  // undefined.
  engine::Settings::setInt("record_tinydiamond", std::int64_t{1} << 40);
  EXPECT_EQ(ConstInfo::TinyDiamond(), std::numeric_limits<int>::max());
  engine::Settings::setInt("record_tinydiamond", -(std::int64_t{1} << 40));
  EXPECT_EQ(ConstInfo::TinyDiamond(), std::numeric_limits<int>::min());
}

}  // namespace
