/*
 * Holds the chooser's single command and passes a figure list to the model before asking for the
 * redraw.
 */
#include "hud/portrait/ImageCmd.h"

#include <memory>
#include <utility>

#include "platform/core/Statics.h"

ImageCmd& ImageCmd::inst() {
  static std::unique_ptr<ImageCmd> instance;
  // The flag outlives the instance, so a command remade after a reset does not register the reset
  // hook again.
  static bool registered = false;
  if (!instance) {
    instance = std::make_unique<ImageCmd>();
    core::registerResetOnce(registered, [] { instance.reset(); });
  }
  return *instance;
}

void ImageCmd::setSelectRole(std::vector<core::WeakRef<engine::SceneObject>> gameObjects) {
  model()->characterList = std::move(gameObjects);
  refresh();
}
