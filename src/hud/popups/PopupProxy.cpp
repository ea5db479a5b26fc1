/*
 * Keeps the one shared PopupCmd; a statics reset drops it, and the next inst() call makes a new
 * one.
 */
#include "hud/popups/PopupProxy.h"

#include "platform/core/Statics.h"

PopupCmd& PopupCmd::inst() {
  static std::unique_ptr<PopupCmd> instance;
  if (!instance) {
    instance = std::make_unique<PopupCmd>();
    core::Statics::onReset([] { instance.reset(); });
  }
  return *instance;
}
