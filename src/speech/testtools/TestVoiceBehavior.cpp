/*
 * Drives the speech calls from two click handlers and from an immediate-mode screen that is laid
 * out anew from the screen size on each pass. The output text is one static string, so an edit on
 * one instance is what another shows and speaks.
 */
#include "speech/testtools/TestVoiceBehavior.h"

#include "framework/ui/TovikString.h"
#include "platform/core/Statics.h"
#include "platform/engine/DateFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/WallClock.h"
#include "speech/sdk/IFlyVoice.h"

namespace {

// Both values go in this order to each dictation started here, so a change affects all three
// calls.
constexpr int kHoldTime = 1500;
constexpr int kTimeOut = 5000;

}  // namespace

std::string& TestVoiceBehavior::OutputText() {
  static std::string text = "start--->";
  static bool registered = false;
  // The reset lambda puts the starting text back, so edits do not outlive a reset of the statics.
  core::registerResetOnce(registered, [] { text = "start--->"; });
  return text;
}

void TestVoiceBehavior::OnSpeakClick() {
  // Nothing here waits for one greeting to end before the next is requested.
  IFlyVoice::startSpeaking("你好，欢迎使用语音合成", "xiaoyan");
  TovikString::speak("早上好，今天天气真好", "xiaomeng");
  IFlyVoice::startSpeaking("下午好，祝您工作顺利", "xiaoqiang");
  TovikString::speak("晚上好，祝您晚安", "xiaomei");
}

void TestVoiceBehavior::OnSynthesisClick() {
  IFlyVoice::startRecognize("aaa", kHoldTime, kTimeOut, "mandarin");
  IFlyVoice::startRecognize("cantonese", kHoldTime, kTimeOut, "mandarin");
}

void TestVoiceBehavior::onGUI(DevGui& gui) {
  const auto width = static_cast<float>(engine().screen().width());
  const auto height = static_cast<float>(engine().screen().height());
  // Five columns share the top row: on a 1000 by 2000 screen each cell is 200 by 100, and the text
  // area starts at y 100.
  const float buttonWidth = width / 5;
  const float rowHeight = height / 20;
  if (gui.button({0, 0, buttonWidth, rowHeight}, "synthButton"))
    IFlyVoice::startRecognize(engine::formatDateTime(engine::WallClock::now(), "yyMMdd-HHmmss-fff"), kHoldTime,
                              kTimeOut, "mandarin");
  if (gui.button({buttonWidth, 0, buttonWidth, rowHeight}, "stopRecognize")) IFlyVoice::stopRecognize();
  if (gui.button({2 * buttonWidth, 0, buttonWidth, rowHeight}, "isListening"))
    TovikString::showAsToast(IFlyVoice::isListening() ? "True" : "False");
  // This runs before the text area below is drawn, so it speaks the text as the previous pass left
  // it.
  if (gui.button({3 * buttonWidth, 0, buttonWidth, rowHeight}, "speakButton"))
    TovikString::speak(OutputText(), "xiaoqiang");
  InputText = gui.textField({4 * buttonWidth, 0, buttonWidth, rowHeight}, InputText);
  OutputText() = gui.textArea({0, rowHeight, width, height * 5 / 6}, OutputText(), 40, true);
}
