#pragma once
// A sequence of guide keys: the prefix followed by a counter ("0", "1", ...
// or "c_0", "c_1", ...). The five named keys t0 ... t4 are taken from the
// counter when the sequence is first used; the counter then starts again
// at 0, so the first Index() afterwards gives the prefix and "0" once more.
// Nothing in the game reads them; they are keys a screen could give its
// guide steps.

#include <string>

#include "platform/core/Statics.h"

template <class Keys>
class GuideKeySequence {
 public:
  /// The prefix and the counter's value; the counter then moves on by one.
  static std::string Index() {
    EnsureInitialised();
    return Keys::kPrefix + std::to_string(s_counter++);
  }
  static const std::string& t0() { return EnsureInitialised(), s_texts[0]; }
  static const std::string& t1() { return EnsureInitialised(), s_texts[1]; }
  static const std::string& t2() { return EnsureInitialised(), s_texts[2]; }
  static const std::string& t3() { return EnsureInitialised(), s_texts[3]; }
  static const std::string& t4() { return EnsureInitialised(), s_texts[4]; }

 private:
  static void EnsureInitialised() {
    if (s_initialised) return;
    s_initialised = true;
    core::registerResetOnce(s_resetRegistered, [] {
      s_initialised = false;
      s_counter = 0;
      for (std::string& text : s_texts) text.clear();
    });
    // The named keys take the first five values; the sequence then starts over.
    for (std::string& text : s_texts) text = Keys::kPrefix + std::to_string(s_counter++);
    s_counter = 0;
  }

  static inline int s_counter = 0;
  static inline std::string s_texts[5];
  static inline bool s_initialised = false;
  static inline bool s_resetRegistered = false;
};
