#pragma once
// A character's kinematic interaction system: effectors (hands, feet,
// body) that reach for interaction targets on game time. It is a stand-in
// for a physical full-body solver: nothing is solved, bones are placed.
//
// Model:
// - An interaction joins one effector to one target object that carries an
//   InteractionObject. Its clock starts at 0 and advances by game time x
//   the system's speed every update. Each event of the object fires once,
//   in order of time, when the clock reaches it: its messages go by
//   handler name to their recipients (sendMessage), and a pausing event
//   holds the clock at its time until resume. When the clock reaches the
//   object's length (its last event or weight key) the interaction ends.
// - Every late update the effector's bone (from the BipedSolver on the same
//   object) is placed at mix(rest, target, weight(clock)): the rest is the
//   bone's local position when the effector took up its first interaction,
//   carried along by the bone's parent; it is given back at the first late
//   update after the effector is free again (so whatever the hand let go of
//   in between stays where the hand was). A paused interaction at weight 1 keeps the bone on the
//   target, wherever the target goes.
// - Stopping ends interactions at once, without events. A target that is
//   destroyed ends its interaction the same way.
// - The look-at driver holds the character's LookAtSolver while no one else
//   aims it; a caller takes the solver away to aim it and gives it back.
//   The driver itself never turns the head: no target of ours names a
//   point to look at.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/interaction/Effector.h"
#include "platform/interaction/InteractionObject.h"
#include "platform/interaction/LookAtSolver.h"

namespace interaction {

class InteractionSystem : public engine::Component {
 public:
  /// The look-at driver: the solver it holds while nobody else aims it.
  class LookAtDriver {
   public:
    LookAtSolver* solver() const { return m_solver.get(); }
    void setSolver(LookAtSolver* solver) { m_solver = solver; }   // null: the driver holds none

   private:
    core::WeakRef<LookAtSolver> m_solver;
  };

  float speed() const { return m_speed; }
  void setSpeed(float speed);               // multiplies every clock; negative counts as 0

  /// Starts `effector` on `target`. A busy effector is taken over only with
  /// `interrupt`; returns false then, and for a missing or dying target.
  bool startInteraction(Effector effector, InteractionObject* target, bool interrupt);
  bool isInInteraction(Effector effector) const;
  bool isPaused(Effector effector) const;
  float interactionTime(Effector effector) const;          // the clock; 0 when free
  InteractionObject* interactionObject(Effector effector) const;

  void pause(Effector effector);
  void resume(Effector effector);           // a paused interaction runs on from its pause
  void stop(Effector effector);             // ends it now, no events
  void pauseAll();
  void resumeAll();
  void stopAll();

  LookAtDriver& lookAt() { return m_lookAt; }
  const LookAtDriver& lookAt() const { return m_lookAt; }

 protected:
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  struct Slot {
    core::WeakRef<InteractionObject> target;
    core::WeakRef<engine::SceneObject> bone;    // the bone moved, with its rest pose
    glm::vec3 restLocal{0.0f};
    bool active = false;
    bool paused = false;
    double time = 0;                             // the interaction clock
    std::vector<bool> fired;                     // per event of the target
    unsigned generation = 0;                     // changes whenever the slot starts or ends
  };
  Slot& slot(Effector effector) { return m_slots[static_cast<std::size_t>(effector)]; }
  const Slot& slot(Effector effector) const { return m_slots[static_cast<std::size_t>(effector)]; }
  InteractionObject* liveTarget(const Slot& s) const;
  void advance(Effector effector, double delta);
  void end(Slot& s);

  float m_speed = 1.0f;
  std::array<Slot, kEffectorCount> m_slots;
  struct Restore {
    core::WeakRef<engine::SceneObject> bone;
    glm::vec3 local{0.0f};
  };
  std::vector<Restore> m_restores;   // bones of ended interactions, put back at the next late update
  LookAtDriver m_lookAt;
};

}  // namespace interaction
