#include "framework/ui/TovikString.h"

#include <memory>

#include "framework/ui/Toast.h"
#include "platform/core/Log.h"

void TovikString::showAsToast(const std::string& text, const void*) { std::make_shared<Toast>(text)->start(); }

std::string TovikString::toJavaString(const std::string& text) { return text; }

void TovikString::speak(const std::string& text, const std::string& voicer) {
  // The device speech synthesis is not on the desktop.
  core::Log::info("[TovikString] speak (" + voicer + "): " + text);
}
