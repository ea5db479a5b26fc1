#include "exercises/WordCardTopicCmd.h"

#include <memory>

#include "exercises/StandInRecordText.h"
#include "platform/core/Statics.h"

WordCardTopicCmd& WordCardTopicCmd::inst() {
  static std::unique_ptr<WordCardTopicCmd> instance;
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<WordCardTopicCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void WordCardTopicCmd::FillBlankInit(ContentRef<WordData> data) { calls.add("FillBlankInit", StandInRecordText(data)); }
void WordCardTopicCmd::FillBlankTips(ContentRef<WordData> data) { calls.add("FillBlankTips", StandInRecordText(data)); }
void WordCardTopicCmd::SetCounter(int counter) { calls.add("SetCounter", counter); }
void WordCardTopicCmd::SetDecreaseLife(float life, float totalLife) { calls.add("SetDecreaseLife", life, totalLife); }
