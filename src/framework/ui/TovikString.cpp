/*
 * Forwards texts to the toast queue and the speech SDK; a toast needs shared ownership because its
 * run calls shared_from_this.
 */
#include "framework/ui/TovikString.h"

#include <memory>

#include "framework/ui/Toast.h"
#include "speech/sdk/IFlyVoice.h"

void TovikString::showAsToast(const std::string& text, const void*) { std::make_shared<Toast>(text)->start(); }

std::string TovikString::toJavaString(const std::string& text) { return text; }

void TovikString::speak(const std::string& text, const std::string& voicer) { IFlyVoice::startSpeaking(text, voicer); }
