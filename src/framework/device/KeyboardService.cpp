/*
 * Calls the listeners recorded for each key from a looping timer. Adding sorts a record into its
 * key's list; removing only marks it, and the next poll erases marked records before it fires that
 * key.
 */
#include "framework/device/KeyboardService.h"

#include <algorithm>

KeyboardService::KeyboardService() {
  timer = Timer::Register(0.0001f, [] {
    // The timer outlives nothing it does not check: the service may be gone.
    if (KeyboardService* service = instance.get()) service->poll();
  }, true);
}

KeyboardService::~KeyboardService() { Timer::Cancel(timer); }

void KeyboardService::addListener(engine::Key _key, core::Handler<engine::Key> _callback, bool _coherent, int _state,
                                  int _priority) {
  auto record = std::make_shared<keyVo>();
  record->key = _key;
  record->coherent = _coherent;
  record->state = _state;
  record->priority = _priority;
  record->callback = std::move(_callback);
  auto& list = keys[_key];
  list.push_back(std::move(record));
  // The stable sort keeps equal priorities in order of registration: priorities 0, 5, 0 are called
  // as 5, first 0, second 0.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->priority > b->priority; });
}

void KeyboardService::removeListener(engine::Key key, const core::Handler<engine::Key>& callback) {
  auto it = keys.find(key);
  if (it == keys.end()) return;
  for (auto& record : it->second)
    if (!record->IsCancel && record->callback == callback) {
      record->IsCancel = true;
      return;
    }
}

void KeyboardService::stop() { Timer::Cancel(timer); }

void KeyboardService::poll() {
  engine::Input& input = engine::Input::current();
  for (auto& [key, list] : keys) {
    std::erase_if(list, [](const auto& r) { return r->IsCancel; });
    // Each step calls the records as they were when it began.
    auto fire = [&, key = key](bool when, bool coherent, int state) {
      if (!when) return;
      // The copy stays valid when a callback adds a listener for the same key, which may
      // reallocate the list.
      auto records = keys[key];
      for (const auto& r : records)
        if (r->coherent == coherent && r->state == state) r->callback(key);
    };
    // Held listeners run before key-down ones, then key-up ones; priority ranks records only
    // within one step.
    fire(input.getKey(key), true, 0);
    fire(input.getKeyDown(key), false, 0);
    fire(input.getKeyUp(key), false, 1);
  }
}
