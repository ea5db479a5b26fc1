#pragma once
// The data side of a flying-insect effect: which insect picture to show
// (one of three, drawn at Init), a random start point off the right of the
// screen, an end point and a flight time by distance. The motion itself is
// not written yet: Add, Hurt, Dispose, Move and onComplete do nothing and
// the callback is kept, never invoked. No screen uses it at present.

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/gui/UITween.h"

class InsectEffect {
 public:
  explicit InsectEffect(std::function<void()> callback);

  /// Draws the insect (Random, an index into Names) and resets EndPoint to (0, 0). Must come before GetUrl.
  void Init();
  /// The "ui://" address of the chosen insect picture in package "ViewCom". Before Init: std::logic_error.
  std::string GetUrl() const;
  /// A random start point: x a whole number 1450..1799, y a whole number 200..749.
  glm::vec2 GetRandomRectPos() const;
  void End(glm::vec2 endPos);                           // EndPoint = endPos
  /// Seconds to fly from p1 to p2 at 200 pixels a second.
  static float GetDuration(glm::vec2 p1, glm::vec2 p2);

  void Add(glm::vec2 InitPos) { (void)InitPos; }        // not written yet
  void Hurt() {}                                        // not written yet
  void Dispose() {}                                     // not written yet
  void Move(gui::UITween* tween) { (void)tween; }       // not written yet
  void onComplete(gui::UITween* tween) { (void)tween; } // not written yet

  std::vector<std::string> Names{"InsectFly1", "InsectFly0", "InsectFly6"};
  int Random = -1;                                      // -1 until Init
  std::function<void()> m_callback;
  glm::vec2 EndPoint{0.0f, 0.0f};
};
