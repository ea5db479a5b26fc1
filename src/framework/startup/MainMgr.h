#pragma once
// The component of the main scene: when the scene starts it shows the home
// hub again. The hub was opened at start-up and stays registered, so this
// shows that window and gives it the focus; it is not rebuilt.

#include "platform/engine/Component.h"

class MainMgr : public engine::Component {
 protected:
  void onStart() override;
};
