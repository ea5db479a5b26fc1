// The scoring rules of evaluation replies, REST (0 to 100) and device
// (0 to 5, times 20): pass thresholds, rejected readings, the word-by-word
// mark-up and its colours, missing and left-out words, replies that cannot
// be used, and the mark-up as the UI's rich text shows it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/utils/JsonRecordReader.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIRuntime.h"
#include "speech/IseScoring.h"
#include "support/EngineTest.h"

namespace {

using nlohmann::json;

// Feeds hand-made evaluation replies to IseScoring and compares score, pass flag and mark-up. The
// replies are built as JSON, dumped to text and read back by the record reader, so the reading
// rules are tested along with the scoring rules. On the REST road ApplyWord and ApplySentence
// change a result the caller already holds; on the device road ScoreDeviceReply takes the topic
// type and raw text and returns a new record. The two roads treat missing words, low words and the
// code 16 differently, so a rule changed for one must not simply be copied to the other.
const std::string kRed = "[color=#FF3300]";

// The space stands after the closing tag, so it stays uncoloured. A plain word is followed by one
// space too, which is why expected texts end in a space.
std::string red(const std::string& word) { return kRed + word + "[/color] "; }

// All values are texts, as in the replies. An index is matched as text as well, so "01" does not
// stand for word 1.
struct Item {
  std::string index;
  std::string total_score;
  std::string dp_message = "0";
};

// Each item's content is "w", so a mark-up built from the items instead of the chapter's content
// would show at once.
json items(const std::vector<Item>& list) {
  json words = json::array();
  for (const auto& i : list)
    words.push_back({{"index", i.index}, {"global_index", i.index}, {"total_score", i.total_score},
                     {"dp_message", i.dp_message}, {"content", "w"}});
  return words;
}

// --- REST replies as the service writes them -------------------------------

std::string restWordText(const std::string& rejected, const std::string& total) {
  // nlohmann turns a brace list into an object when each element is a pair starting with a string;
  // otherwise it becomes an array. Keep that shape when adding keys.
  json reply = {{"sid", "ise0001"}, {"code", "0"}, {"desc", "success"},
                {"data", {{"read_word", {{"lan", "en"}, {"type", "study"}, {"version", "7.0"},
                                         {"rec_paper", {{"read_word", {{"is_rejected", rejected},
                                                                       {"total_score", total},
                                                                       {"content", "apple"},
                                                                       {"except_info", "0"}}}}}}}}}};
  return reply.dump();
}

// Kept apart from the wrapping function so that a test can change the chapter before it becomes
// text. word_count stays "3" whatever the content is; the scoring does not rely on it, as the
// five-word sentence below shows.
json restChapter(const std::string& content, const std::string& rejected, const std::string& total,
                 const std::vector<Item>& words) {
  return {{"is_rejected", rejected}, {"total_score", total}, {"content", content}, {"word_count", "3"},
          {"sentence", {{"index", "0"}, {"content", content}, {"word", items(words)}}}};
}

std::string restSentenceText(const json& chapter) {
  json reply = {{"sid", "ise0002"}, {"code", "0"}, {"desc", "success"},
                {"data", {{"read_sentence", {{"lan", "en"}, {"rec_paper", {{"read_chapter", chapter}}}}}}}};
  return reply.dump();
}

SentenceResponse restSentence(const std::string& content, const std::string& rejected, const std::string& total,
                              const std::vector<Item>& words) {
  return JsonRecordReader::FromText<SentenceResponse>(restSentenceText(restChapter(content, rejected, total, words)));
}

/// The hub's result before the rules run.
IseResponse hubResult() {
  // Starts as a failed result with a recognisable RefTxt, so the tests can tell whether the rules
  // touched that field.
  IseResponse r;
  r.Result = false;
  r.Score = 0;
  r.RefTxt = "the reference";
  return r;
}

// Surrounding blanks are trimmed, while a decimal comma, NaN and Infinity are refused, although
// C's own float parsing accepts the last two. Refused texts give no value rather than 0, which
// keeps "" apart from "0".
TEST(IseScoringTest, ScoresAreDecimalTextsAndTruthValuesAreLenient) {
  struct Case {
    const char* text;
    std::optional<float> score;
  } scores[] = {{"73.512", 73.512f}, {"60", 60.0f}, {" 4.5 ", 4.5f}, {"0", 0.0f}, {"", std::nullopt},
                {"abc", std::nullopt}, {"7,5", std::nullopt}, {"NaN", std::nullopt}, {"Infinity", std::nullopt}};
  // Compared exactly, so the parser has to return the same float as the literal.
  for (const auto& c : scores) EXPECT_EQ(IseScoring::ParseScore(c.text), c.score) << c.text;

  struct Truth {
    const char* text;
    std::optional<bool> value;
  } truths[] = {{"true", true}, {"false", false}, {"False", false}, {" TRUE ", true}, {"\tfalse\n", false},
                {"", std::nullopt}, {"yes", std::nullopt}, {"0", std::nullopt}, {"truex", std::nullopt}};
  for (const auto& c : truths) EXPECT_EQ(IseScoring::ParseTruth(c.text), c.value) << c.text;
}

// The pass mark is a strict comparison: 60 fails and 60.5 passes. is_rejected is compared as exact
// text here and not through ParseTruth, so "False" and "" both count as rejected and bring the
// score to 0.
TEST(IseScoringTest, RestWordPassesStrictlyAboveSixtyAndARejectedReadingScoresNothing) {
  struct Case {
    const char* rejected;
    const char* total;
    float score;
    bool result;
  } cases[] = {
      {"false", "60", 60.0f, false},     // 60 itself fails
      {"false", "60.5", 60.5f, true},
      {"false", "73.512", 73.512f, true},
      {"false", "12", 12.0f, false},     // a failing word keeps its score
      {"False", "80", 0.0f, false},      // only the exact text "false" is not rejected
      {"true", "95", 0.0f, false},
      {"", "95", 0.0f, false},
  };
  for (const auto& c : cases) {
    auto reply = JsonRecordReader::FromText<WordResponse>(restWordText(c.rejected, c.total));
    IseResponse r = hubResult();
    // The return value says that the reply could be used, not that the reading passed; it is true
    // for failing and rejected words as well.
    EXPECT_TRUE(IseScoring::ApplyWord(&reply, r)) << c.rejected << " " << c.total;
    EXPECT_FLOAT_EQ(r.Score, c.score) << c.rejected << " " << c.total;
    EXPECT_EQ(r.Result, c.result) << c.rejected << " " << c.total;
    EXPECT_EQ(r.RefTxt, "the reference");
    EXPECT_EQ(r.ResultTxt, "");
  }
}

TEST(IseScoringTest, RestRepliesWithoutAUsableScoreLeaveTheHubsResult) {
  auto check = [](bool scored, const IseResponse& r, const char* what) {
    EXPECT_FALSE(scored) << what;
    EXPECT_FALSE(r.Result) << what;
    EXPECT_EQ(r.Score, 0.0f) << what;
    EXPECT_EQ(r.RefTxt, "the reference") << what;
    EXPECT_EQ(r.ResultTxt, "") << what;
  };
  // One result goes through all the calls, so a partial write by any of them would show in its
  // check. check takes it by reference and therefore sees it as it is after the call.
  IseResponse r = hubResult();
  check(IseScoring::ApplyWord(nullptr, r), r, "no word reply");
  check(IseScoring::ApplySentence(nullptr, r), r, "no sentence reply");
  // The word scores are all good here, so the unusable total alone is what stops the sentence.
  for (const char* total : {"", "high", "NaN"}) {
    auto word = JsonRecordReader::FromText<WordResponse>(restWordText("false", total));
    check(IseScoring::ApplyWord(&word, r), r, total);
    auto sentence = restSentence("I like it", "false", total, {{"0", "90"}, {"1", "90"}, {"2", "90"}});
    check(IseScoring::ApplySentence(&sentence, r), r, total);
  }
  // An error reply of the service: no "data" at all.
  auto error = JsonRecordReader::FromText<WordResponse>(R"({"sid":"x","code":"10105","desc":"illegal access"})");
  // The missing data level does not stop the reading; it leaves an empty score, which is then
  // refused.
  check(IseScoring::ApplyWord(&error, r), r, "error reply");
  // A word whose score is not a number spoils the whole sentence.
  auto spoiled = restSentence("I like it", "false", "90", {{"0", "90"}, {"1", "ninety"}, {"2", "90"}});
  // Text that is no number differs from an empty word score, which only makes the word count as
  // missing. No half-built mark-up may be left in ResultTxt.
  check(IseScoring::ApplySentence(&spoiled, r), r, "word score not a number");
}

// Two limits act on each word. A score of 60 or less marks it; a score below 20, or no score at
// all, also drops MinScore from 100 to 0, and that turns the sentence's 85 into 0. So 20 is marked
// and the sentence keeps 85, while 19.9 is marked and the sentence gets 0. A total of exactly 60
// also ends as 0, unlike a single word, which keeps its 60.
TEST(IseScoringTest, RestSentenceMarkUpAndScore) {
  const std::string content = "Good morning, Tom!";
  struct Case {
    const char* what;
    std::string rejected;
    std::string total;
    // Several items may carry the same index. With "", "30" and "95" for word 1 the empty one is
    // passed over, 30 is used and the word is marked; the later 95 is ignored.
    std::vector<Item> words;
    std::string text;
    // A rejected sentence leaves this at 100: its score of 0 comes from the rejection, not from
    // MinScore.
    int minScore;
    float score;
    bool result;
  } cases[] = {
      {"all above the threshold", "false", "85", {{"0", "90"}, {"1", "88"}, {"2", "70"}},
       "Good morning Tom ", 100, 85.0f, true},
      {"60 is not above CorrectTips", "false", "85", {{"0", "90"}, {"1", "60"}, {"2", "70"}},
       "Good " + red("morning") + "Tom ", 100, 85.0f, true},
      {"20 is shown marked but keeps the score", "false", "85", {{"0", "90"}, {"1", "20"}, {"2", "70"}},
       "Good " + red("morning") + "Tom ", 100, 85.0f, true},
      {"19.9 sets MinScore to 0", "false", "85", {{"0", "90"}, {"1", "19.9"}, {"2", "70"}},
       "Good " + red("morning") + "Tom ", 0, 0.0f, false},
      {"a missing word is not shown at all", "false", "85", {{"0", "90"}, {"2", "70"}},
       "Good Tom ", 0, 0.0f, false},
      {"an item without a score counts as missing", "false", "85", {{"0", "90"}, {"1", ""}, {"2", "70"}},
       "Good Tom ", 0, 0.0f, false},
      {"the first item of an index with a score is used", "false", "85",
       {{"0", "90"}, {"1", ""}, {"1", "30"}, {"1", "95"}, {"2", "70"}}, "Good " + red("morning") + "Tom ", 100, 85.0f, true},
      {"16 means nothing on this path", "false", "85", {{"0", "90"}, {"1", "88", "16"}, {"2", "70"}},
       "Good morning Tom ", 100, 85.0f, true},
      {"index text is compared exactly", "false", "85", {{"0", "90"}, {"01", "88"}, {"2", "70"}},
       "Good Tom ", 0, 0.0f, false},
      {"rejected: every word marked, score 0", "true", "85", {{"0", "90"}, {"1", "88"}, {"2", "70"}},
       red("Good") + red("morning") + red("Tom"), 100, 0.0f, false},
      {"a sentence of exactly 60 fails and scores 0", "false", "60", {{"0", "90"}, {"1", "88"}, {"2", "70"}},
       "Good morning Tom ", 100, 0.0f, false},
  };
  for (const auto& c : cases) {
    SentenceResponse reply = restSentence(content, c.rejected, c.total, c.words);
    // No case expects -1, so an output that was never written would be noticed.
    int minScore = -1;
    EXPECT_EQ(IseScoring::AnalysResult(reply, minScore), c.text) << c.what;
    EXPECT_EQ(minScore, c.minScore) << c.what;
    IseResponse r = hubResult();
    // Still true when the score ends as 0, because the reply itself could be read.
    ASSERT_TRUE(IseScoring::ApplySentence(&reply, r)) << c.what;
    EXPECT_EQ(r.ResultTxt, c.text) << c.what;
    EXPECT_FLOAT_EQ(r.Score, c.score) << c.what;
    EXPECT_EQ(r.Result, c.result) << c.what;
    EXPECT_EQ(r.RefTxt, "the reference") << c.what;
  }
}

TEST(IseScoringTest, RestWordListComesFromTheRepliesContent) {
  // Punctuation is not a word, an apostrophe stays inside one, digits are words.
  SentenceResponse reply =
      restSentence("I can't see 3 cats.", "false", "80", {{"0", "90"}, {"1", "50"}, {"2", "90"}, {"3", "90"}, {"4", "90"}});
  // The words are I, can't, see, 3 and cats, numbered 0 to 4. Word 1 has 50, which is marked but
  // is not below 20, so minScore goes from this 0 to 100.
  int minScore = 0;
  EXPECT_EQ(IseScoring::AnalysResult(reply, minScore), "I " + red("can't") + "see 3 cats ");
  EXPECT_EQ(minScore, 100);
  // A lower threshold shows 50 plain.
  EXPECT_EQ(IseScoring::AnalysResult(reply, minScore, 40), "I can't see 3 cats ");
}

// The reader throws on a list where it expects an object, even when the list holds just one
// element. Code that reads raw replies has to be ready for ValueFormatError.
TEST(IseScoringTest, RestSentenceWithAListForSentenceCannotBeRead) {
  json chapter = restChapter("I like it", "false", "80", {{"0", "90"}});
  chapter["sentence"] = json::array({chapter["sentence"]});
  EXPECT_THROW(JsonRecordReader::FromText<SentenceResponse>(restSentenceText(chapter)), ValueFormatError);
}

// --- Device replies as the host delivers them ------------------------------

std::string deviceWordText(const std::string& rejected, const std::string& total, json extra = json::object()) {
  // The keys in extra are merged over the fixed ones, so they can add a key or replace one.
  json node = {{"is_rejected", rejected}, {"total_score", total}, {"content", "apple"}, {"reject_type", "0"}};
  node.update(extra);
  json reply = {{"xml_result", {{"read_word", {{"lan", "en"}, {"rec_paper", {{"read_word", node}}}}}}}};
  return reply.dump();
}

// Device replies hang below xml_result, where the REST replies use data.
std::string deviceSentenceText(const std::string& content, const std::string& rejected, const std::string& total,
                               const std::vector<Item>& words) {
  json chapter = {{"is_rejected", rejected}, {"total_score", total}, {"content", content},
                  {"sentence", {{"content", content}, {"word", items(words)}}}};
  json reply = {{"xml_result", {{"read_sentence", {{"rec_paper", {{"read_chapter", chapter}}}}}}}};
  return reply.dump();
}

// Scoring a device reply writes log lines and can raise a toast, so these tests need a running
// engine; the REST rules above do without one.
class IseDeviceScoringTest : public EngineTest {};

// The device's scale is stretched before the same strict pass mark applies: 3.2 * 20 = 64 passes,
// 3 * 20 = 60 fails. is_rejected is read leniently on this road, so "False" with 2 keeps its 40,
// where the REST road would give 0.
TEST_F(IseDeviceScoringTest, DeviceWordScoresTimesTwentyAndRejectedIsZero) {
  struct Case {
    const char* rejected;
    const char* total;
    float score;
    bool result;
  } cases[] = {
      {"false", "3.2", 64.0f, true},
      {"false", "3", 60.0f, false},      // 60 itself fails, the score stays
      {"False", "2", 40.0f, false},      // read as a truth value
      {"true", "3.2", 0.0f, false},
      {" TRUE ", "4.5", 0.0f, false},
  };
  for (const auto& c : cases) {
    IseResponse r = IseScoring::ScoreDeviceReply("read_word", deviceWordText(c.rejected, c.total));
    EXPECT_FLOAT_EQ(r.Score, c.score) << c.rejected << " " << c.total;
    EXPECT_EQ(r.Result, c.result) << c.rejected << " " << c.total;
    // RefTxt is taken from the content of the reply, whereas the REST road leaves the caller's
    // text in place.
    EXPECT_EQ(r.RefTxt, "apple");
    EXPECT_EQ(r.ResultTxt, "");
  }
  EXPECT_TRUE(log.contains("is_rejected:false total_score:3.2"));
  // The log shows the texts as received; the two spaces are the blank inside " TRUE " and the
  // separator.
  EXPECT_TRUE(log.contains("is_rejected: TRUE  total_score:4.5"));
}

// Differs from the REST road in several ways: a missing word is shown and marked, not dropped; a
// very low word (0.5 * 20 = 10) does not zero the sentence; and a failing sentence keeps its
// score, 3 * 20 = 60. The score becomes 0 when a word is missing or left out, or when the reading
// is rejected.
TEST_F(IseDeviceScoringTest, DeviceSentenceMarkUpAndScore) {
  const std::string content = "I like apples.";
  struct Case {
    const char* what;
    // This text is used in two ways. The score takes it as a truth value, the mark-up compares it
    // with exactly "false"; hence "False" passes with 80 and still has every word marked.
    std::string rejected;
    std::string total;
    // An item with dp_message "16" is passed over, so a later item with the same index can still
    // supply the word. If there is none, the word counts as missing. In the threshold case 3.05 *
    // 20 = 61 stays plain while 3 * 20 = 60 is marked.
    std::vector<Item> words;
    std::string text;
    float score;
    bool result;
  } cases[] = {
      {"all above the threshold", "false", "4", {{"0", "4"}, {"1", "4.5"}, {"2", "3.5"}}, "I like apples ", 80.0f, true},
      {"a missing word is shown marked and the sentence scores 0", "false", "4", {{"0", "4"}, {"2", "3.5"}},
       "I " + red("like") + "apples ", 0.0f, false},
      {"16 marks a word left out", "false", "4", {{"0", "4"}, {"1", "4.5", "16"}, {"2", "3.5"}},
       "I " + red("like") + "apples ", 0.0f, false},
      {"a later item of the index that was not left out is used", "false", "4",
       {{"0", "4"}, {"1", "4.5", "16"}, {"1", "4.5"}, {"2", "3.5"}}, "I like apples ", 80.0f, true},
      {"3 times 20 is not above CorrectTips", "false", "4", {{"0", "4"}, {"1", "3"}, {"2", "3.05"}},
       "I " + red("like") + "apples ", 80.0f, true},
      {"a low word does not zero the score here", "false", "4", {{"0", "4"}, {"1", "0.5"}, {"2", "4"}},
       "I " + red("like") + "apples ", 80.0f, true},
      {"rejected: every word marked, score 0", "true", "4", {{"0", "4"}, {"1", "4"}, {"2", "4"}},
       red("I") + red("like") + red("apples"), 0.0f, false},
      {"False is not rejected but marks every word", "False", "4", {{"0", "4"}, {"1", "4"}, {"2", "4"}},
       red("I") + red("like") + red("apples"), 80.0f, true},
      {"a failing sentence keeps its score", "false", "3", {{"0", "4"}, {"1", "4"}, {"2", "4"}}, "I like apples ", 60.0f,
       false},
  };
  for (const auto& c : cases) {
    IseResponse r = IseScoring::ScoreDeviceReply("read_sentence", deviceSentenceText(content, c.rejected, c.total, c.words));
    EXPECT_EQ(r.ResultTxt, c.text) << c.what;
    // The mark-up is stored in both fields here, so RefTxt of a device sentence is not plain text.
    EXPECT_EQ(r.RefTxt, c.text) << c.what;
    EXPECT_FLOAT_EQ(r.Score, c.score) << c.what;
    EXPECT_EQ(r.Result, c.result) << c.what;
  }
}

// The total of 4.5 would pass with 90, so the 0 shows that an unreadable word score overrides a
// good total.
TEST_F(IseDeviceScoringTest, DeviceMarkUpThatFailsShowsTheToastAndDoesNotPass) {
  IseResponse r = IseScoring::ScoreDeviceReply(
      "read_sentence", deviceSentenceText("I like apples", "false", "4.5", {{"0", "4"}, {"1", "good"}, {"2", "4"}}));
  EXPECT_FALSE(r.Result);
  EXPECT_EQ(r.Score, 0.0f);
  EXPECT_EQ(r.RefTxt, "");
  EXPECT_EQ(r.ResultTxt, "");
  // The toast needs frames to run before its text can be looked for.
  frames(2);
  // Without the UI package the toast writes its text to the log.
  EXPECT_TRUE(log.containsPart("分析结果出错"));
}

// Whatever is wrong with the topic type or the text, ScoreDeviceReply returns an empty failed
// record and does not throw, so its caller always has a result to finish with. The types are
// strict here too: the text "4" would give 80, the JSON number 4 fails.
TEST_F(IseDeviceScoringTest, DeviceRepliesThatCannotBeReadCompleteWithTheFailedRecord) {
  struct Case {
    const char* what;
    std::string topic;
    std::string text;
  } cases[] = {
      {"another topic type", "read_chapter", deviceWordText("false", "4")},
      {"an empty topic type", "", deviceWordText("false", "4")},
      {"not JSON", "read_word", "<xml_result/>"},
      {"empty text", "read_sentence", ""},
      {"a truth value that is neither", "read_word", deviceWordText("maybe", "4")},
      {"a score that is no number", "read_word", deviceWordText("false", "four")},
      {"no score at all", "read_sentence", R"({"xml_result":{}})"},
      {"a score as a JSON number", "read_word",
       R"({"xml_result":{"read_word":{"rec_paper":{"read_word":{"is_rejected":"false","total_score":4}}}}})"},
  };
  for (const auto& c : cases) {
    IseResponse r = IseScoring::ScoreDeviceReply(c.topic, c.text);
    EXPECT_FALSE(r.Result) << c.what;
    EXPECT_EQ(r.Score, 0.0f) << c.what;
    EXPECT_EQ(r.RefTxt, "") << c.what;
    EXPECT_EQ(r.ResultTxt, "") << c.what;
  }
}

// Keys the records do not know are skipped whatever their type, here a list and a text, and the
// score is still 4 * 20 = 80.
TEST_F(IseDeviceScoringTest, ExtraKeysOfTheHostsReplyAreSkipped) {
  IseResponse r = IseScoring::ScoreDeviceReply(
      "read_word", deviceWordText("false", "4", {{"syll", json::array({{{"content", "ap"}}})}, {"confidence", "0.9"}}));
  EXPECT_TRUE(r.Result);
  EXPECT_FLOAT_EQ(r.Score, 80.0f);
  EXPECT_EQ(r.RefTxt, "apple");
}

TEST_F(IseDeviceScoringTest, MarkUpIsTheRichTextOfTheUi) {
  // adopt takes over the element, so the test holds only a reference and must not delete it.
  auto& rich = static_cast<gui::UIRichText&>(gui::UIRuntime::instance().adopt(std::make_unique<gui::UIRichText>()));
  using Span = gui::UIRichText::Span;

  // Word 1 is low (1 * 20 = 20) and word 2 has no item. On this road both are shown and marked.
  IseResponse device = IseScoring::ScoreDeviceReply(
      "read_sentence", deviceSentenceText("Nice to meet you", "false", "4", {{"0", "4"}, {"1", "1"}, {"3", "4"}}));
  rich.setText(device.ResultTxt);
  // The space between the two marked words lies outside the tags and forms a span of its own,
  // while plain text next to other plain text is joined into one span.
  EXPECT_EQ(rich.spans(), (std::vector<Span>{{"Nice ", ""}, {"to", "#FF3300"}, {" ", ""}, {"meet", "#FF3300"}, {" you ", ""}}));
  EXPECT_EQ(rich.plainText(), "Nice to meet you ");

  // The same gap on the REST road: "to" is marked for its 10, but "meet" has no item and vanishes,
  // so the learner's sentence reads "Nice to you ".
  SentenceResponse rest = restSentence("Nice to meet you", "false", "80", {{"0", "90"}, {"1", "10"}, {"3", "90"}});
  int minScore = 0;
  rich.setText(IseScoring::AnalysResult(rest, minScore));
  EXPECT_EQ(rich.spans(), (std::vector<Span>{{"Nice ", ""}, {"to", "#FF3300"}, {" you ", ""}}));
  EXPECT_EQ(rich.plainText(), "Nice to you ");
}

}  // namespace
