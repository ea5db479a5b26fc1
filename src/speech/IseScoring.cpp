/*
 * Turns evaluation replies into an IseResponse with a score, a pass flag and marked-up text. REST
 * replies go through ApplyWord and ApplySentence, which return false and leave the result
 * untouched when the reply cannot be scored. Device replies enter through ScoreDeviceReply, which
 * parses the JSON by topic type and yields a failed result instead. Device scores are multiplied
 * by 20 before they are compared with the rules, while REST scores are compared as they come. Both
 * sentence paths build their text word by word and use MinScore to tell whether a word rules out a
 * pass.
 */
#include "speech/IseScoring.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/ui/TovikString.h"
#include "framework/utils/JsonRecordReader.h"
#include "framework/utils/NumberText.h"
#include "framework/utils/UtilsText.h"
#include "framework/utils/ValueFormatError.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kMarkOpen = "[color=#FF3300]";
// The blank after the tag matches the one appendWord adds to a plain word, so words are separated
// alike and the text ends in a space.
constexpr const char* kMarkClose = "[/color] ";

void appendWord(std::string& out, const std::string& word, bool plain) {
  if (plain) {
    out += word;
    out += ' ';
  } else {
    out += kMarkOpen;
    out += word;
    out += kMarkClose;
  }
}

// The throwing form of ParseScore, for use inside the word loops: one unreadable word score
// abandons the whole mark-up, and the sentence scorers catch it.
float scoreOf(const std::string& text) {
  auto score = IseScoring::ParseScore(text);
  if (!score) throw ValueFormatError("'" + text + "' is not a score");
  return *score;
}

}  // namespace

std::optional<float> IseScoring::ParseScore(std::string_view text) {
  float value = 0;
  try {
    value = NumberText::parseFloat(text);
  } catch (const ValueFormatError&) {
    return std::nullopt;
  }
  // Infinity would beat every finite pass mark and NaN would fail every comparison, so neither
  // counts as a score.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> IseScoring::ParseTruth(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  auto same = [&](std::string_view word) {
    // Setting bit 0x20 lowers an ASCII capital, so " True\n" reads as true. The words compared
    // with must be in lower case.
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) { return (a | 0x20) == b; });
  };
  if (same("true")) return true;
  if (same("false")) return false;
  return std::nullopt;
}

// --- REST replies ----------------------------------------------------------

bool IseScoring::ApplyWord(const WordResponse* reply, IseResponse& result, const IseScoreRules& rules) {
  if (!reply) return false;
  const ReadWord2& w = reply->data.read_word.rec_paper.read_word;
  auto score = ParseScore(w.total_score);
  if (!score) return false;
  // A rejected reading is not the reference text: it scores nothing, whatever the service's number says.
  const bool accepted = w.is_rejected == "false";
  result.Score = accepted ? *score : 0.0f;
  // The comparison is strict: a score equal to the pass mark fails.
  result.Result = accepted && *score > rules.WordPassScore;
  return true;
}

bool IseScoring::ApplySentence(const SentenceResponse* reply, IseResponse& result, const IseScoreRules& rules) {
  if (!reply) return false;
  const ReadChapter& c = reply->data.read_sentence.rec_paper.read_chapter;
  auto total = ParseScore(c.total_score);
  if (!total) return false;
  int minScore = 100;
  std::string text;
  try {
    // The text is built before result is touched, so a bad word score leaves the caller's result
    // as it was.
    text = AnalysResult(*reply, minScore, rules.CorrectTips);
  } catch (const ValueFormatError& e) {
    core::Log::error(std::string("[IseScoring] ") + e.what());
    return false;
  }
  const float s = minScore == 0 ? 0.0f : *total;
  result.ResultTxt = std::move(text);
  // A total that misses the pass mark is stored as 0, not as itself: with a mark of 60, a total of
  // 55 gives Score 0. ResultTxt is kept either way.
  if (c.is_rejected == "false" && s > rules.SentencePassScore) {
    result.Score = s;
    result.Result = true;
  } else {
    result.Score = 0;
    result.Result = false;
  }
  return true;
}

// MinScore is a flag rather than a real minimum: it ends as 100, or as 0 once a word is unscored
// or below 20. If the content yields no words, it stays 100 and the text is empty.
std::string IseScoring::AnalysResult(const SentenceResponse& sentence, int& MinScore, float CorrectTips) {
  const ReadChapter& c = sentence.data.read_sentence.rec_paper.read_chapter;
  const std::vector<WordItem>& items = c.sentence.word;
  const bool accepted = c.is_rejected == "false";
  MinScore = 100;
  std::string out;
  const std::vector<std::string> words = Utils::ToListOfWord(c.content);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string index = std::to_string(i);
    // Items are matched by their index text, not by their place in the list: the third word looks
    // for "2". An item with an empty score is passed over, and the first remaining match wins.
    auto item = std::find_if(items.begin(), items.end(),
                             [&](const WordItem& w) { return w.index == index && !w.total_score.empty(); });
    if (item == items.end()) {
      // The service did not score this word: it is not shown, and the sentence cannot pass.
      MinScore = 0;
      continue;
    }
    const float x = scoreOf(item->total_score);
    // In a rejected reading every word shown is marked, however well it scored.
    appendWord(out, words[i], x > CorrectTips && accepted);
    if (x < 20) MinScore = 0;
  }
  return out;
}

// --- Device replies --------------------------------------------------------

IseResponse IseScoring::FailedDeviceResult() {
  IseResponse result;
  result.Result = false;
  result.Score = 0;
  return result;
}

IseResponse IseScoring::ScoreDeviceWord(const ISEWord& reply, const IseScoreRules& rules) {
  const Read_word_Word& w = reply.xml_result().read_word().rec_paper().read_word();
  core::Log::info("is_rejected:" + w.is_rejected() + " total_score:" + w.total_score());
  auto rejected = ParseTruth(w.is_rejected());
  auto score = ParseScore(w.total_score());
  if (!rejected || !score) {
    core::Log::error("[IseScoring] the word reply cannot be scored");
    return FailedDeviceResult();
  }
  // Brings the device's 0 to 5 onto 0 to 100, the range of IseResponse::Score: "4.5" becomes 90.
  const float s = *score * 20;
  IseResponse result;
  result.Result = !*rejected && s > rules.WordPassScore;
  result.Score = *rejected ? 0.0f : s;
  result.RefTxt = w.content();
  return result;
}

IseResponse IseScoring::ScoreDeviceSentence(const ISESentence& reply, const IseScoreRules& rules) {
  const Read_chapter_Sentence& c = reply.xml_result().read_sentence().rec_paper().read_chapter();
  core::Log::info("is_rejected:" + c.is_rejected() + " total_score:" + c.total_score());
  auto rejected = ParseTruth(c.is_rejected());
  auto total = ParseScore(c.total_score());
  if (!rejected || !total) {
    core::Log::error("[IseScoring] the sentence reply cannot be scored");
    return FailedDeviceResult();
  }
  int minScore = 100;
  std::string text;
  try {
    text = DeviceMarkUp(c, minScore, rules.CorrectTips);
  } catch (const ValueFormatError& e) {
    // A reading whose words could not all be checked does not pass.
    core::Log::error(std::string("[IseScoring] ") + e.what());
    TovikString::showAsToast("分析结果出错");
    text.clear();
    // DeviceMarkUp may have thrown with MinScore still at 100, so it is forced to 0 here;
    // otherwise the total alone could pass the sentence.
    minScore = 0;
  }
  IseResponse result;
  if (*rejected) {
    result.Result = false;
    result.Score = 0;
  } else {
    const float s = minScore == 0 ? 0.0f : *total * 20;
    // Unlike ApplySentence, this keeps a score that misses the pass mark: a total of 2.5 is stored
    // as 50 even when it fails.
    result.Score = s;
    result.Result = s > rules.SentencePassScore;
  }
  // Copied here and moved on the next line; in the other order RefTxt would be taken from a
  // moved-from string.
  result.RefTxt = text;
  result.ResultTxt = std::move(text);
  return result;
}

// Unlike AnalysResult, this shows unmatched words, marked, and a low word score only marks the
// word without setting MinScore to 0.
std::string IseScoring::DeviceMarkUp(const Read_chapter_Sentence& chapter, int& MinScore, float CorrectTips) {
  const std::vector<WordItem_Sentence>& items = chapter.sentence().word();
  const bool accepted = chapter.is_rejected() == "false";
  MinScore = 100;
  std::string out;
  const std::vector<std::string> words = Utils::ToListOfWord(chapter.content());
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string index = std::to_string(i);
    auto item = std::find_if(items.begin(), items.end(), [&](const WordItem_Sentence& w) {
      // An item whose dp_message is "16" is treated as if it were absent, even when it carries a
      // score.
      return w.index() == index && !w.total_score().empty() && w.dp_message() != "16";
    });
    if (item == items.end()) {
      // Left out or not scored: shown marked, and the sentence cannot pass.
      MinScore = 0;
      appendWord(out, words[i], false);
      continue;
    }
    const float x = scoreOf(item->total_score());
    // CorrectTips is on the 0 to 100 scale, so a word score of 3.5 is compared as 70.
    appendWord(out, words[i], CorrectTips < x * 20 && accepted);
  }
  return out;
}

IseResponse IseScoring::ScoreDeviceReply(std::string_view topicType, std::string_view replyText, const IseScoreRules& rules) {
  try {
    // The topic types are the same strings that IseRequest::ParamText sends as the category. Text
    // that does not parse and an unknown type both end in a logged, failed result.
    if (topicType == "read_word") return ScoreDeviceWord(JsonRecordReader::FromText<ISEWord>(replyText), rules);
    if (topicType == "read_sentence") return ScoreDeviceSentence(JsonRecordReader::FromText<ISESentence>(replyText), rules);
  } catch (const ValueFormatError& e) {
    core::Log::error(std::string("[IseScoring] the host's reply cannot be read: ") + e.what());
    return FailedDeviceResult();
  }
  core::Log::error("[IseScoring] no scoring for the topic type '" + std::string(topicType) + "'");
  return FailedDeviceResult();
}
