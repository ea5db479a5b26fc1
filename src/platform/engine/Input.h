#pragma once
// Keyboard state per frame: held, pressed this frame, released this frame.
// Presses and releases are injected (by the app's window or by tests) and
// take effect in the input phase of the next frame, in the order given, so
// a press and a release before one frame read as down and up in it.

#include <bitset>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

enum class Key : std::size_t {
  Unknown, Escape, Return, Space, Backspace, Tab, Up, Down, Left, Right,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};

class Input {
 public:
  void press(Key key);            // any thread; applies at the next frame
  void release(Key key);
  void beginFrame();              // frame loop: applies the injected changes

  bool getKey(Key key) const;     // held now
  bool getKeyDown(Key key) const; // went down this frame
  bool getKeyUp(Key key) const;   // went up this frame

  static Input& current();        // the current engine's input

 private:
  using Keys = std::bitset<static_cast<std::size_t>(Key::Count)>;
  std::mutex m_mutex;
  std::vector<std::pair<Key, bool>> m_injected;
  Keys m_held, m_down, m_up;
};

}  // namespace engine
