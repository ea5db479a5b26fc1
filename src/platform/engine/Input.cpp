/*
 * Queues key changes under a mutex and turns them, once per beginFrame(), into the held, down and
 * up bits the getters read without locking.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace engine {

void Input::press(Key key) {
  std::lock_guard lock(m_mutex);
  m_injected.emplace_back(key, true);
}

void Input::release(Key key) {
  std::lock_guard lock(m_mutex);
  m_injected.emplace_back(key, false);
}

void Input::beginFrame() {
  std::vector<std::pair<Key, bool>> changes;
  {
    std::lock_guard lock(m_mutex);
    // Swapping empties the queue under a brief lock; a change injected after it waits for the next
    // frame.
    changes.swap(m_injected);
  }
  m_down.reset();
  m_up.reset();
  for (auto [key, down] : changes) {
    auto i = static_cast<std::size_t>(key);
    // A repeated press of a held key sets nothing, while a release followed by a press in one
    // batch sets both up and down and leaves the key held.
    if (down && !m_held[i]) {
      m_held[i] = true;
      m_down[i] = true;
    } else if (!down && m_held[i]) {
      m_held[i] = false;
      m_up[i] = true;
    }
  }
}

bool Input::getKey(Key key) const { return m_held[static_cast<std::size_t>(key)]; }
bool Input::getKeyDown(Key key) const { return m_down[static_cast<std::size_t>(key)]; }
bool Input::getKeyUp(Key key) const { return m_up[static_cast<std::size_t>(key)]; }

Input& Input::current() { return Engine::current().input(); }

}  // namespace engine
