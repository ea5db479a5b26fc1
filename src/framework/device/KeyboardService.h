#pragma once
// Polls the keys that listeners asked for, once per frame (a looping game
// timer of 0.0001 s, so one poll per counted frame), and calls them back
// on key down, key up or while held, highest priority first.

#include <map>
#include <memory>
#include <vector>

#include "framework/device/keyVo.h"
#include "framework/singleton/Singletion.h"
#include "framework/timers/Timer.h"

class KeyboardService : public Singletion<KeyboardService> {
 public:
  KeyboardService();
  ~KeyboardService();

  void addListener(engine::Key _key, core::Handler<engine::Key> _callback, bool _coherent, int _state, int _priority);
  void removeListener(engine::Key key, const core::Handler<engine::Key>& callback);   // the first match, at the next poll
  void stop();                                                                        // ends the polling

  Timer::Ptr timer;
  std::map<engine::Key, std::vector<std::shared_ptr<keyVo>>> keys;

 private:
  void poll();
};
