/*
 * Answers speech evaluation requests with a made-up score in the shape of a real reply. evaluate
 * checks the signed headers first, then the parameters, then the form with audio and text, and
 * stops at the first problem. The score is either the configured fixed one or derived from how
 * loud the recording is; the words spoken are never compared with the text. The reference text is
 * then echoed back, for a sentence split into words that all carry that same score.
 */
#include "Evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <nlohmann/json.hpp>

#include "Crypto.h"

namespace devserver::evaluation {
namespace {

using Json = nlohmann::ordered_json;

// Every answer has HTTP status 200, errors included; the code field tells them apart, with "0" for
// success. data is left out when there is none.
Reply result(const std::string& code, const std::string& desc, Json data = nullptr) {
  Json answer{{"code", code}, {"desc", desc}};
  if (!data.is_null()) answer["data"] = std::move(data);
  answer["sid"] = "dev" + crypto::randomHex(8);
  // The reference text comes from the client and may hold broken UTF-8. With the replace handler
  // such bytes become the replacement character; the default handler would throw.
  return Reply::json(200, answer.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Reply illegal(const std::string& why) { return result("10105", "illegal access|" + why); }
Reply invalid(const std::string& why) { return result("10106", "invalid parameter|" + why); }

bool allDigits(const std::string& text) {
  // At most 18 digits, so that std::stoll in evaluate cannot overflow and throw: the largest
  // 64-bit value has 19.
  return !text.empty() && text.size() <= 18 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string scoreText(double score) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", score);
  return text;
}

/// The reference text without its tag and without the number table that may follow it.
std::string referenceOf(std::string text) {
  // The tag counts only at the very start of the text. "[word] apple [number_replace]..." loses
  // the tag here, the table in the next step and the blanks last, leaving "apple".
  for (const char* tag : {"[word]", "[content]"})
    if (text.rfind(tag, 0) == 0) text = text.substr(std::strlen(tag));
  if (auto table = text.find("[number_replace]"); table != std::string::npos) text = text.substr(0, table);
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  // A text of nothing but blanks gives "", which evaluate refuses.
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Bytes from 0x80 up belong to multi-byte UTF-8 characters; counting them as word characters keeps
// such a character from being cut apart.
bool wordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

/// Runs of letters, digits and "_" with at most one apostrophe inside ("can't").
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool apostrophe = false;
  // Runs one step past the end, where a blank is assumed, so that the last word is also stored.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (wordChar(c)) {
      // An apostrophe stays only between word characters and once per word: "dogs'" gives "dogs",
      // and "rock'n'roll" gives "rock'n" and "roll".
      word.push_back(static_cast<char>(c));
    } else if (c == '\'' && !word.empty() && !apostrophe && i + 1 < text.size() &&
               wordChar(static_cast<unsigned char>(text[i + 1]))) {
      word.push_back('\'');
      apostrophe = true;
    } else {
      if (!word.empty()) words.push_back(word);
      word.clear();
      apostrophe = false;
    }
  }
  return words;
}

Json wordReply(const std::string& content, double score) {
  const std::string s = scoreText(score);
  Json word{{"beg_pos", "0"}, {"content", content}, {"end_pos", "100"}, {"except_info", "0"},
            {"is_rejected", "false"}, {"total_score", s}};
  return Json{{"read_word", {{"lan", "en"}, {"type", "study"}, {"version", "dev"}, {"rec_paper", {{"read_word", word}}}}}};
}

// The positions are invented, 10 units per word: three words span 0-10, 10-20 and 20-30, and the
// sentence ends at 30. A text of punctuation only has no words, so it gets an empty list and a
// count of "0". Numbers are sent as strings throughout.
Json sentenceReply(const std::string& content, double score) {
  const std::string s = scoreText(score);
  const std::vector<std::string> words = wordsOf(content);
  Json items = Json::array();
  for (std::size_t i = 0; i < words.size(); ++i)
    items.push_back(Json{{"beg_pos", std::to_string(i * 10)}, {"content", words[i]}, {"dp_message", "0"},
                         {"end_pos", std::to_string(i * 10 + 10)}, {"global_index", std::to_string(i)},
                         {"index", std::to_string(i)}, {"property", "0"}, {"total_score", s}});
  const std::string count = std::to_string(words.size());
  const std::string end = std::to_string(words.size() * 10);
  Json sentence{{"beg_pos", "0"}, {"content", content}, {"end_pos", end}, {"index", "0"},
                {"total_score", s}, {"word_count", count}, {"word", items}};
  Json chapter{{"beg_pos", "0"}, {"content", content}, {"end_pos", end}, {"except_info", "0"},
               {"is_rejected", "false"}, {"total_score", s}, {"word_count", count}, {"sentence", sentence}};
  return Json{{"read_sentence",
               {{"lan", "en"}, {"type", "study"}, {"version", "dev"}, {"rec_paper", {{"read_chapter", chapter}}}}}};
}

// Each byte is made unsigned before it is shifted; a negative char would otherwise spread its sign
// over the higher bits. The caller makes sure that four bytes are there.
std::uint32_t le32(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

std::uint16_t le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

/// The 16-bit samples of a RIFF/WAVE file, or the bytes themselves when they are no such file; none when broken.
std::optional<std::string_view> samplesOf(std::string_view audio) {
  // Without a RIFF/WAVE header, the whole input is taken as bare samples.
  if (audio.size() < 12 || audio.substr(0, 4) != "RIFF" || audio.substr(8, 4) != "WAVE") return audio;
  std::size_t at = 12;
  bool pcm16 = false;
  while (at + 8 <= audio.size()) {
    const std::string_view id = audio.substr(at, 4);
    const std::size_t size = le32(audio, at + 4);
    const std::size_t start = at + 8;
    // The chunk claims more bytes than are left. For the sample data the rest is used, so a chunk
    // claiming 1000 bytes with 400 left gives 400; any other chunk cut short makes the file
    // broken. The subtraction cannot wrap, since the loop condition keeps start within the audio.
    if (size > audio.size() - start) return id == "data" && pcm16 ? std::optional(audio.substr(start)) : std::nullopt;
    // Format 1 is plain PCM, and the bits per sample stand 14 bytes into the chunk. The size test
    // comes first so that both reads stay inside it. This chunk must come before the data chunk,
    // or the samples are refused.
    if (id == "fmt ") pcm16 = size >= 16 && le16(audio, start) == 1 && le16(audio, start + 14) == 16;
    if (id == "data") return pcm16 ? std::optional(audio.substr(start, size)) : std::nullopt;
    // RIFF chunks are padded to an even length, so a chunk of 5 bytes is followed by one filler
    // byte.
    at = start + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> loudnessScore(std::string_view audio) {
  auto samples = samplesOf(audio);
  if (!samples || samples->size() < 2) return std::nullopt;
  double sum = 0;
  // An odd last byte is no whole sample and is ignored.
  const std::size_t count = samples->size() / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const double v = static_cast<std::int16_t>(le16(*samples, i * 2));
    sum += v * v;
  }
  const double rms = std::sqrt(sum / double(count));
  if (rms <= 0) return 0.0;
  const double dbfs = 20 * std::log10(rms / 32768.0);
  // Maps -60 dB below full scale to 0 and -10 dB to 100, two points per dB. An RMS of 3276.8 is a
  // tenth of full scale, so -20 dB, and scores 80.
  return std::clamp((dbfs + 60) * 2, 0.0, 100.0);
}

Reply evaluate(const Options& options, std::int64_t now, const Call& call) {
  const std::string appId = call.header("X-Appid").value_or("");
  const std::string time = call.header("X-CurTime").value_or("");
  const std::string param = call.header("X-Param").value_or("");
  const std::string checksum = lower(call.header("X-CheckSum").value_or(""));
  // Without an app id and key nothing can be checked, so nothing is accepted.
  if (options.iseAppId.empty() || options.iseApiKey.empty() || !crypto::sameSecret(appId, options.iseAppId))
    return illegal("invalid X-Appid");
  if (!allDigits(time)) return illegal("invalid X-CurTime");
  // The clock may be off in either direction. With a limit of 300 and now at 1000, the times 700
  // and 1300 pass and 699 does not.
  if (std::llabs(std::stoll(time) - now) > options.iseMaxClockSkew) return illegal("X-CurTime is expired");
  // The checksum is the MD5 of key, time and X-Param joined in that order, with X-Param still in
  // Base64 as it was sent. lower() above lets upper-case hex pass too.
  if (!crypto::sameSecret(checksum, crypto::md5Hex(options.iseApiKey + time + param))) return illegal("illegal X-CheckSum");

  auto paramText = crypto::base64Decode(param);
  // Parsing with exceptions off gives a discarded value for bad JSON. That is not an object, so it
  // ends as an empty category; the is_object test must come first because value() throws on other
  // types.
  auto paramJson = paramText ? Json::parse(*paramText, nullptr, false) : Json();
  const std::string category = paramJson.is_object() && paramJson.value("category", Json()).is_string()
                                   ? paramJson["category"].get<std::string>()
                                   : "";
  if (category != "read_word" && category != "read_sentence") return invalid("X-Param");

  auto form = decodeForm(call.body);
  // A body that cannot be decoded as a form makes every field missing, so it is reported as
  // invalid audio, the first field checked.
  auto field = [&](const char* name) -> std::optional<std::string> {
    if (!form) return std::nullopt;
    auto found = form->find(name);
    return found == form->end() ? std::nullopt : std::optional(found->second);
  };
  auto audioText = field("audio");
  auto text = field("text");
  auto audio = audioText ? crypto::base64Decode(*audioText) : std::nullopt;
  if (!audio || audio->empty()) return invalid("audio");
  if (!text || referenceOf(*text).empty()) return invalid("text");

  double score = options.iseFixedScore;
  // Only this rule looks into the recording. With the fixed score, audio that decodes to at least
  // one byte is enough, even a broken WAVE file.
  if (options.iseRule == ScoreRule::Loudness) {
    auto loud = loudnessScore(*audio);
    if (!loud) return invalid("audio");
    score = *loud;
  }
  const std::string reference = referenceOf(*text);
  return result("0", "success", category == "read_word" ? wordReply(reference, score) : sentenceReply(reference, score));
}

}  // namespace devserver::evaluation
