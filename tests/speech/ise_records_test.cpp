// The shared result records: the recording path of a result, the stored
// form of an attempt (its JSON keys and order), the score tally, and the
// host's reply records, whose values are properties.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/utils/JsonDataExtension.h"
#include "framework/utils/JsonRecordReader.h"
#include "speech/ISESentence.h"
#include "speech/ISEType.h"
#include "speech/ISEWord.h"
#include "speech/IseData.h"
#include "speech/IseResponse.h"
#include "speech/StatisticsScoreData.h"

namespace {

// Checks the plain result records with small hand-made inputs and exact expected values, without
// an engine. Attempts are written through JsonDataExtension and read back through
// JsonRecordReader, and the written text is compared whole, so key names, key order and number
// format are all fixed. The host's reply records are read from JSON and then walked level by level
// through their accessors. The tests share no state and can run in any order.
TEST(IseRecordsTest, GetUrlPrefersTheClipsNameThenUrl) {
  IseResponse r;
  EXPECT_EQ(r.GetUrl(), "");
  r.Url = "Ise/240102-030405-006.wav";
  EXPECT_EQ(r.GetUrl(), "Ise/240102-030405-006.wav");
  r.Audio = engine::AudioClip::create("recording/240102-030405-007.wav", 16, 1, 16000);
  EXPECT_EQ(r.GetUrl(), "recording/240102-030405-007.wav");
  r.Url.clear();
  EXPECT_EQ(r.GetUrl(), "recording/240102-030405-007.wav");
}

// A new kind has to go after these two; placing it before or between them would shift the numbers.
TEST(IseRecordsTest, KindsKeepTheirStoredValues) {
  EXPECT_EQ(static_cast<int>(ISEType::word), 0);
  EXPECT_EQ(static_cast<int>(ISEType::sentence), 1);
}

TEST(IseRecordsTest, IseDataIsWrittenAndReadWithItsKeysInOrder) {
  // The braces fill the fields in declaration order, so reordering the fields of IseData breaks
  // this line as well as the text below.
  std::vector<IseData> attempts{{true, 87, "I like [color=#FF3300]apples[/color] ", "recording/a.wav", "audio/line1.mp3"},
                                {false, 0, "", "", ""}};
  const std::string text = JsonDataExtension::ToJsonArray(attempts).dump();
  // Unset texts are written as "" and not as null, and the score as 87 without a decimal point.
  EXPECT_EQ(text,
            R"([{"Result":true,"Score":87,"RefTxt":"I like [color=#FF3300]apples[/color] ","Url":"recording/a.wav",)"
            R"("SourceUrl":"audio/line1.mp3"},{"Result":false,"Score":0,"RefTxt":"","Url":"","SourceUrl":""}])");
  auto back = JsonRecordReader::FromText<std::vector<IseData>>(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].RefTxt, attempts[0].RefTxt);
  EXPECT_EQ(back[0].Score, 87);
  EXPECT_TRUE(back[0].Result);
  // A stored list written with null for unset texts reads them as empty.
  auto nulls = JsonRecordReader::FromText<std::vector<IseData>>(R"([{"Result":false,"Score":-1,"RefTxt":null,"Url":null}])");
  ASSERT_EQ(nulls.size(), 1u);
  EXPECT_EQ(nulls[0].Score, -1);
  EXPECT_EQ(nulls[0].Url, "");
}

// The sum is divided by the count and then floored: 155 / 2 = 77.5 gives 77. An empty tally gives
// 0 and does not divide by zero.
TEST(IseRecordsTest, AverageOfTheTallyIsRoundedDown) {
  StatisticsScoreData tally;
  EXPECT_EQ(tally.GetAverage(), 0);
  tally.AddScore(70);
  tally.AddScore(85);
  EXPECT_FLOAT_EQ(tally.Score, 155.0f);
  EXPECT_FLOAT_EQ(tally.RepeatNum, 2.0f);
  EXPECT_EQ(tally.GetAverage(), 77);
  // A negative average tells flooring from truncation: a plain cast of -0.5 would give 0.
  StatisticsScoreData cancelled;
  cancelled.AddScore(-1);
  cancelled.AddScore(0);
  EXPECT_EQ(cancelled.GetAverage(), -1);   // -0.5 rounds down
  // The sum is far outside the 32-bit range, where a plain float-to-int conversion is undefined,
  // so the result is held at the largest int.
  StatisticsScoreData huge;
  huge.AddScore(std::numeric_limits<float>::max());
  EXPECT_EQ(huge.GetAverage(), std::numeric_limits<std::int32_t>::max());
  // NaN compares false with every bound, so clamping alone would not catch it; it needs its own
  // way to 0.
  StatisticsScoreData nan;
  nan.AddScore(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(nan.GetAverage(), 0);
}

// Each accessor reads without an argument and writes with one. Unknown keys, even with nested
// objects, are skipped while reading.
TEST(IseRecordsTest, HostReplyValuesAreProperties) {
  auto word = JsonRecordReader::FromText<ISEWord>(
      R"({"xml_result":{"read_word":{"lan":"en","rec_paper":{"read_word":{"is_rejected":"false","total_score":"3.2",)"
      R"("content":"apple","unknown":{"deep":1}}}}}})");
  EXPECT_EQ(word.xml_result().read_word().lan(), "en");
  EXPECT_EQ(word.xml_result().read_word().rec_paper().read_word().total_score(), "3.2");
  EXPECT_EQ(word.xml_result().read_word().rec_paper().read_word().content(), "apple");

  Read_word_Word node;
  node.is_rejected("true");
  EXPECT_EQ(node.is_rejected(), "true");

  // The deeper levels read on their own; nothing of ISEWord leads to them.
  auto level = JsonRecordReader::FromText<Sentence_Word>(
      R"({"index":"0","word":{"content":"apple","syll":[{"syll_score":"4","phone":[{"content":"ae","dp_message":"0"}]}]}})");
  // Asserted before indexing, since reading element 0 of an empty vector is undefined.
  ASSERT_EQ(level.word().syll().size(), 1u);
  ASSERT_EQ(level.word().syll()[0].phone().size(), 1u);
  EXPECT_EQ(level.word().syll()[0].phone()[0].content(), "ae");

  // sentence is a single object and only its word is a list.
  auto sentence = JsonRecordReader::FromText<ISESentence>(
      R"({"xml_result":{"read_sentence":{"rec_paper":{"read_chapter":{"content":"I like it","sentence":)"
      R"({"word":[{"index":"0","total_score":"4","dp_message":"16"}]}}}}}})");
  const auto& items = sentence.xml_result().read_sentence().rec_paper().read_chapter().sentence().word();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].dp_message(), "16");
}

}  // namespace
