#pragma once
// One-call helpers on texts: show as a toast, hand to the host, speak.

#include <string>

class TovikString {
 public:
  static void showAsToast(const std::string& text, const void* activity = nullptr);   // the activity is ignored
  static std::string toJavaString(const std::string& text);     // the desktop host takes texts as they are
  static void speak(const std::string& text, const std::string& voicer);   // through IFlyVoice (the device SDK)
};
