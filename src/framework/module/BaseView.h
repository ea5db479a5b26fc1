#pragma once
// A scene-component base whose module shows and hides its scene object.

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

class BaseView : public engine::Component {
 public:
  void openModule() { sceneObject().setActive(true); }
  void closeModule() { sceneObject().setActive(false); }
};
