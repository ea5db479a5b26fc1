#pragma once
// The main camera element: the real camera of the courseware scene, with
// the brain that copies the pose of the solo virtual camera. The camera
// family fills it in; the timeline only switches the brain on and poses it.

#include <string>

#include "courseware/elements/ObjectElement.h"

class MainCameraElement : public ObjectElement {
 public:
  using ObjectElement::ObjectElement;

  int GetElementType() const override { return static_cast<int>(ElementType::MainCamera); }

  /// Switches the brain on or off; nothing without a brain.
  virtual void SetBrainEnabled(bool enabled) = 0;
};
