/*
 * Builds keys from one shared counter; the named texts are filled once, on the first access to any
 * key.
 */
#include "world/guide/GuideTaskCameraEnum.h"

#include "platform/core/Statics.h"

void GuideTaskCameraEnum::EnsureInitialised() {
  if (s_initialised) return;
  s_initialised = true;
  core::registerResetOnce(s_resetRegistered, [] {
    // After this reset the next accessor call fills the texts again; a reference kept from t0()
    // reads empty until then.
    s_initialised = false;
    s_counter = 0;
    for (std::string& text : s_texts) text.clear();
  });
  // The named keys take the first five values; the sequence then starts over.
  for (std::string& text : s_texts) text = "c_" + std::to_string(s_counter++);
  // Index() therefore starts at "c_0", equal to t0(), and its sixth call gives "c_5".
  s_counter = 0;
}

std::string GuideTaskCameraEnum::Index() {
  EnsureInitialised();
  return "c_" + std::to_string(s_counter++);
}

const std::string& GuideTaskCameraEnum::t0() { return EnsureInitialised(), s_texts[0]; }
const std::string& GuideTaskCameraEnum::t1() { return EnsureInitialised(), s_texts[1]; }
const std::string& GuideTaskCameraEnum::t2() { return EnsureInitialised(), s_texts[2]; }
const std::string& GuideTaskCameraEnum::t3() { return EnsureInitialised(), s_texts[3]; }
const std::string& GuideTaskCameraEnum::t4() { return EnsureInitialised(), s_texts[4]; }
