#include "exercises/ShortSentenceCardCmd.h"

#include <memory>

#include "exercises/StandInRecordText.h"
#include "platform/core/Statics.h"

ShortSentenceCardCmd& ShortSentenceCardCmd::inst() {
  static std::unique_ptr<ShortSentenceCardCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<ShortSentenceCardCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void ShortSentenceCardCmd::EnableSpeech() { calls.add("EnableSpeech"); }
void ShortSentenceCardCmd::SetRefAnswer(std::string Answer) { calls.add("SetRefAnswer", Answer); }
void ShortSentenceCardCmd::SetNormal() { calls.add("SetNormal"); }
void ShortSentenceCardCmd::FollowReadInit(ContentRef<PhraseData> data) {
  calls.add("FollowReadInit", StandInRecordText(data));
}
void ShortSentenceCardCmd::ReadSelfInit(ContentRef<PhraseData> data) {
  calls.add("ReadSelfInit", StandInRecordText(data));
}
void ShortSentenceCardCmd::TranslationInit(ContentRef<PhraseData> data) {
  calls.add("TranslationInit", StandInRecordText(data));
}
void ShortSentenceCardCmd::SetCounter(int counter) { calls.add("SetCounter", counter); }
void ShortSentenceCardCmd::SetDecreaseLife(float life, float totalLife) {
  calls.add("SetDecreaseLife", life, totalLife);
}
