/*
 * Holds the toolkit-wide settings in one file-local struct. Setters reach it through settings(),
 * which sees to the reset registration first; getters read it directly, as an untouched struct
 * already holds the defaults.
 */
#include "platform/gui/UIConfig.h"

#include <utility>

#include "platform/core/Statics.h"

namespace gui {
namespace {

struct Settings {
  std::string defaultFont;
  std::shared_ptr<engine::AudioClip> buttonSound;
  float buttonSoundVolumeScale = 1;
};

Settings g_settings;
bool g_resetRegistered = false;

Settings& settings() {
  // Assigning a fresh Settings empties the font, releases this reference to the clip and puts the
  // scale back to 1.
  core::registerResetOnce(g_resetRegistered, [] { g_settings = Settings{}; });
  return g_settings;
}

}  // namespace

const std::string& UIConfig::defaultFont() { return g_settings.defaultFont; }
void UIConfig::setDefaultFont(std::string alias) { settings().defaultFont = std::move(alias); }
const std::shared_ptr<engine::AudioClip>& UIConfig::buttonSound() { return g_settings.buttonSound; }
void UIConfig::setButtonSound(std::shared_ptr<engine::AudioClip> clip) { settings().buttonSound = std::move(clip); }
float UIConfig::buttonSoundVolumeScale() { return g_settings.buttonSoundVolumeScale; }
void UIConfig::setButtonSoundVolumeScale(float scale) { settings().buttonSoundVolumeScale = scale; }

}  // namespace gui
