#pragma once
// The rules that turn an evaluation reply into the Result, Score, RefTxt
// and ResultTxt of an IseResponse, for the REST service's replies (scores
// 0 to 100) and for the replies the Android or iOS host delivers (scores
// 0 to 5, multiplied by 20). A word or sentence passes strictly above its
// pass score; a word of a sentence is shown plain strictly above
// CorrectTips and otherwise (or when the whole reading was rejected) in
// "[color=#FF3300]" ... "[/color]". Every shown word is followed by one
// space. A reading the service rejected scores 0 on both paths.
//
// A reply whose scored nodes are missing, or whose score is not a number,
// counts as no reply: the REST rules then leave the caller's result as it
// is (Result false, Score 0 as the hub makes it), and the device rules give
// FailedDeviceResult().

#include <optional>
#include <string>
#include <string_view>

#include "speech/ISESentence.h"
#include "speech/ISEWord.h"
#include "speech/IseResponse.h"
#include "speech/SentenceResponse.h"
#include "speech/WordResponse.h"

/// The hub's thresholds, all on the scale of 0 to 100.
struct IseScoreRules {
  float WordPassScore = 60;
  float SentencePassScore = 60;
  float CorrectTips = 60;
};

class IseScoring {
 public:
  /// A decimal score with "." as the decimal mark ("73.512"); none for anything else, NaN and infinities included.
  static std::optional<float> ParseScore(std::string_view text);
  /// "true" or "false" in any letter case with blanks around; none for anything else.
  static std::optional<bool> ParseTruth(std::string_view text);

  /// REST word: Score and Result from the reply; false (result untouched) when there is no usable reply.
  static bool ApplyWord(const WordResponse* reply, IseResponse& result, const IseScoreRules& rules = {});
  /// REST sentence: ResultTxt, Score and Result (a sentence that fails scores 0); false (untouched) without a usable reply.
  static bool ApplySentence(const SentenceResponse* reply, IseResponse& result, const IseScoreRules& rules = {});
  /// The mark-up of a REST sentence reply; MinScore 0 when a word is missing (not shown) or scores below 20, else 100.
  /// Throws ValueFormatError when a word's score is not a number.
  static std::string AnalysResult(const SentenceResponse& sentence, int& MinScore, float CorrectTips = 60);

  /// The device path's result for a host error or an unreadable reply: Result false, Score 0, empty RefTxt.
  static IseResponse FailedDeviceResult();
  /// Device word: Result, Score (0 when rejected; a failing word keeps its score) and RefTxt = the host's word;
  /// FailedDeviceResult() when the truth value or the score cannot be read.
  static IseResponse ScoreDeviceWord(const ISEWord& reply, const IseScoreRules& rules = {});
  /// Device sentence: Result, Score and the mark-up in RefTxt and ResultTxt; a mark-up that fails shows the
  /// toast "分析结果出错" and leaves the text empty, and the sentence then scores 0; FailedDeviceResult() when
  /// the truth value or the sentence's score cannot be read.
  static IseResponse ScoreDeviceSentence(const ISESentence& reply, const IseScoreRules& rules = {});
  /// The mark-up of a device sentence; a missing or left-out word ("16") is shown marked and sets MinScore to 0.
  /// Throws ValueFormatError when a word's score is not a number.
  static std::string DeviceMarkUp(const Read_chapter_Sentence& chapter, int& MinScore, float CorrectTips = 60);
  /// Reads the host's reply text by the kind last started ("read_word" or "read_sentence") and scores it;
  /// FailedDeviceResult() for another kind or a text that cannot be read.
  static IseResponse ScoreDeviceReply(std::string_view topicType, std::string_view replyText, const IseScoreRules& rules = {});
};
