#pragma once
// The keys of the camera guides, as a sequence: "c_0", "c_1", ... The five
// named keys t0 ... t4 are taken from the counter when the class is first
// used ("c_0" ... "c_4"); the counter then starts again at 0, so the first
// Index() afterwards gives "c_0" once more. Nothing in the game reads them;
// they are keys a screen could give its guide videos.

#include <string>

class GuideTaskCameraEnum {
 public:
  /// "c_" followed by the counter's value; the counter then moves on by one.
  static std::string Index();
  static const std::string& t0();   // "c_0"
  static const std::string& t1();   // "c_1"
  static const std::string& t2();   // "c_2"
  static const std::string& t3();   // "c_3"
  static const std::string& t4();   // "c_4"

 private:
  static void EnsureInitialised();
  static inline int s_counter = 0;
  static inline std::string s_texts[5];
  static inline bool s_initialised = false;
  static inline bool s_resetRegistered = false;
};
