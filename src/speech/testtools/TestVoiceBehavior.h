#pragma once
// TestVoiceBehavior: the developer screen for the device speech SDK
// (IFlyVoice). Two scene buttons speak four greetings in four voices and
// start two Chinese dictations; its immediate-mode screen has buttons for
// a dictation, stopping it, asking whether it listens and speaking the
// shared output text, an input field and the output text below.

#include <string>

#include "framework/profiler/DevGui.h"
#include "platform/engine/Component.h"

class TestVoiceBehavior : public engine::Component, public DevGuiScreen {
 public:
  /// The text the screen shows below its buttons and speaks with "speakButton"; shared by every screen.
  static std::string& OutputText();

  std::string InputText = "hellowWorld祝您工作顺利！";   // the input field's text

  void OnSpeakClick();        // the four greetings, in turn
  void OnSynthesisClick();    // two dictations, "aaa" and "cantonese"
  void onGUI(DevGui& gui) override;
};
