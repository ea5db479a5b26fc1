#pragma once
// One listener of the keyboard service: which key, when it fires (every
// poll while held, or once on down or up), its priority (listeners of one
// key are kept highest first), its callback, and whether it was removed
// (it is dropped at the next poll).

#include "platform/core/Handler.h"
#include "platform/engine/Input.h"

class keyVo {
 public:
  engine::Key key = engine::Key::Unknown;
  bool coherent = false;        // fire in every poll while the key is held (state 0 only)
  int priority = 0;
  int state = 0;                // with coherent false: 0 on key down, 1 on key up
  core::Handler<engine::Key> callback;
  bool IsCancel = false;
};
