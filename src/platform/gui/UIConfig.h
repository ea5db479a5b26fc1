#pragma once
// Settings of the UI toolkit that hold for every package: the default font
// (an alias of FontManager) and the sound every button plays when it is
// clicked. Both are empty at first and go back to that with the statics.

#include <memory>
#include <string>

#include "platform/engine/AudioClip.h"

namespace gui {

class UIConfig {
 public:
  static const std::string& defaultFont();                   // "" until set
  static void setDefaultFont(std::string alias);
  static const std::shared_ptr<engine::AudioClip>& buttonSound();   // none: clicks are silent
  static void setButtonSound(std::shared_ptr<engine::AudioClip> clip);
  static float buttonSoundVolumeScale();                     // 1 unless set
  static void setButtonSoundVolumeScale(float scale);
};

}  // namespace gui
