#pragma once
// Test3DUI: a developer component for test scenes that only loads the UI
// packages "UI/Animations", "UI/Fonts" and "UI/ViewCom" when created.

#include "platform/engine/Component.h"

class Test3DUI : public engine::Component {
 protected:
  void onAwake() override;
};
