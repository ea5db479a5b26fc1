#pragma once
// The keys of the coach-mark steps, as a sequence: "0", "1", ... The five
// named keys t0 ... t4 are taken from the counter when the class is first
// used ("0" ... "4"); the counter then starts again at 0, so the first
// Index() afterwards gives "0" once more. Nothing in the game reads them;
// they are the keys a screen would give its GuideTask steps.

#include <string>

class GuideTaskEnum {
 public:
  /// The counter's value as text; the counter then moves on by one.
  static std::string Index();
  static const std::string& t0();   // "0"
  static const std::string& t1();   // "1"
  static const std::string& t2();   // "2"
  static const std::string& t3();   // "3"
  static const std::string& t4();   // "4"

 private:
  static void EnsureInitialised();
  static inline int s_counter = 0;
  static inline std::string s_texts[5];
  static inline bool s_initialised = false;
  static inline bool s_resetRegistered = false;
};
