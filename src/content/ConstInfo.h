#pragma once
// Fixed readings of course codes and scores shared by many screens. Grade
// codes are year * 10 + term (term 0 autumn, 1 spring): 10, 11, 20, ...,
// 61, with grade indexes 0 to 11 in that order. Also the cleaning of a
// reference text before speech evaluation and the number-word table sent
// with it, short part-of-speech tags, and the stored count of tiny
// diamonds.

#include <string>

#include "content/PartOfSpeechType.h"

class ConstInfo {
 public:
  static inline bool IsPause = false;   // set while the HUD's pause dialog is open

  static int TinyDiamond();             // stored count; 0 when never written
  static void TinyDiamond(int value);   // stored at once

  static float GetTime(const std::string& text);          // seconds to read it: characters / 4, at least 2
  static std::string GetUniltForIndex(int index);         // 1..6 "一单元".."六单元", else "所有单元"
  static std::string GetGradeForIndex(int index);         // 0..5 "一年级".."六年级", else ""
  static std::string GetGrade(int grade);                 // 10 "一年级(上)" .. 61 "六年级(下)", else ""
  static int GetGradeIndex(int grade);                    // 10 -> 0 .. 61 -> 11, else -1
  static int GetWrong2Score(int score);                   // 100 - score
  static int GetStarOfStore(int score);                   // >7: 3, >5: 2, >0: 1, else 0
  static std::string GetScoreLevel(float score);          // >80 "Perfect", >60 "Great", else "NotBad"
  static std::string IgnoreSymbol(const std::string& text);   // - ! ; . ? each become a space
  /// "[number_replace] " then "3/three|" for each number word of the topic; "" when it has none.
  static std::string GetTopicTableOfNumber(const std::string& topic);
  static std::string CompareTopic(const std::string& word);   // "3" -> "3/three"; "" when not in the table
  static std::string WordPos(PartOfSpeechType pos);           // "group", "n", "v", "adj", "ad" or "other"
};
