#pragma once
// The back button as a stack of handlers: screens register a handler when
// they open and remove it when they close; the back button calls only the
// most recently registered one that is still alive.

#include "framework/singleton/Singletion.h"
#include "platform/core/Multicast.h"
#include "platform/engine/Input.h"

class KeyBoardBackMgr : public Singletion<KeyBoardBackMgr> {
 public:
  KeyBoardBackMgr();                                  // listens to Escape, key down, priority 0

  void RegisKeyBoard(core::Handler<> action);         // appends
  void UnRegisKeyBoard(const core::Handler<>& action);   // removes its last registration

  core::Multicast<> m_callback;

 private:
  static void onBack(engine::Key key);
};
