#pragma once
// The common ground of every card-carrying actor of the card games: where
// its beams leave and where hits and score popups land (both kept in the
// actor's own space, so they follow it as it moves and turns), its attack
// value and the hook that names an animation.

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

class CardMonoBase : public engine::Component {
 public:
  glm::vec3 localFirePosition{0.0f};     // the muzzle, in the actor's space
  glm::vec3 localGetHitPosition{0.0f};   // where hits and popups go, in the actor's space

  /// The damage the actor's attack deals (always 10).
  virtual float ATT() const { return 10.0f; }
  /// Names the animation to play now (the variants decide what that does).
  virtual void PlayAnimation(const std::string& name) = 0;
  /// localFirePosition in the world.
  virtual glm::vec3 firePosition() const;
  /// localGetHitPosition in the world.
  virtual glm::vec3 getHitPosition() const;
};
