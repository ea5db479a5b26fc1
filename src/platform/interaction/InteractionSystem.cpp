/*
 * Runs one slot per effector through two passes each frame. onUpdate advances the clocks, fires
 * due events and ends finished interactions; onLateUpdate then places the bones from the clocks.
 * Ending a slot only queues its bone in m_restores, and the late pass puts it back unless a new
 * interaction takes it up first. Event handlers may call back into this object or destroy it, so
 * advance checks its state again after each message.
 */
#include "platform/interaction/InteractionSystem.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/interaction/BipedSolver.h"
#include "platform/interaction/MessageReceiver.h"

namespace interaction {
namespace {

// Clocks are sums of frame steps: a moment reached within rounding counts as reached.
constexpr double kClockSlack = 1e-6;

}  // namespace

// Zero, negative, infinite and NaN speeds all become 0, which holds every clock still.
void InteractionSystem::setSpeed(float speed) { m_speed = std::isfinite(speed) && speed > 0.0f ? speed : 0.0f; }

InteractionObject* InteractionSystem::liveTarget(const Slot& s) const {
  InteractionObject* target = s.target.get();
  if (!target || target->isDestroying() || target->sceneObject().isDestroying()) return nullptr;
  return target;
}

bool InteractionSystem::startInteraction(Effector effector, InteractionObject* target, bool interrupt) {
  if (!target || target->isDestroying() || target->sceneObject().isDestroying()) return false;
  Slot& s = slot(effector);
  // A slot whose target has died does not count as busy and can be taken without interrupt.
  if (s.active && !interrupt && liveTarget(s)) return false;
  if (!s.active) {
    // The bone's rest is taken when the effector is free; a takeover keeps the first rest.
    s.bone.reset();
    if (const auto* biped = sceneObject().getComponent<BipedSolver>())
      if (engine::Transform* bone = biped->bone(BipedSolver::boneOf(effector))) {
        s.bone = &bone->sceneObject();
        s.restLocal = bone->localPosition();
        // A bone let go this frame is still where the last interaction put it: its rest is the one kept.
        for (auto it = m_restores.begin(); it != m_restores.end(); ++it)
          if (it->bone.get() == &bone->sceneObject()) {
            s.restLocal = it->local;
            m_restores.erase(it);
            break;
          }
      }
  }
  s.target = target;
  s.active = true;
  s.paused = false;
  // Nothing fires here: an event at time 0 waits for the next advance.
  s.time = 0;
  s.fired.assign(target->events.size(), false);
  // Tells an advance still running for this slot, further up the stack, that its interaction was
  // replaced.
  ++s.generation;
  return true;
}

bool InteractionSystem::isInInteraction(Effector effector) const { return slot(effector).active; }
bool InteractionSystem::isPaused(Effector effector) const { return slot(effector).active && slot(effector).paused; }
float InteractionSystem::interactionTime(Effector effector) const { return slot(effector).active ? static_cast<float>(slot(effector).time) : 0.0f; }

InteractionObject* InteractionSystem::interactionObject(Effector effector) const {
  return slot(effector).active ? liveTarget(slot(effector)) : nullptr;
}

void InteractionSystem::pause(Effector effector) {
  if (slot(effector).active) slot(effector).paused = true;
}

// The pausing event is already marked as fired, so the clock does not stop at it again.
void InteractionSystem::resume(Effector effector) { slot(effector).paused = false; }

void InteractionSystem::stop(Effector effector) {
  if (slot(effector).active) end(slot(effector));
}

void InteractionSystem::pauseAll() {
  for (int i = 0; i < kEffectorCount; ++i) pause(static_cast<Effector>(i));
}

void InteractionSystem::resumeAll() {
  for (int i = 0; i < kEffectorCount; ++i) resume(static_cast<Effector>(i));
}

void InteractionSystem::stopAll() {
  for (int i = 0; i < kEffectorCount; ++i) stop(static_cast<Effector>(i));
}

// Frees the slot without sending messages. The bone keeps its current position until the late
// update.
void InteractionSystem::end(Slot& s) {
  if (s.bone) m_restores.push_back({s.bone, s.restLocal});
  s.bone.reset();
  s.target.reset();
  s.active = false;
  s.paused = false;
  s.time = 0;
  s.fired.clear();
  ++s.generation;
}

void InteractionSystem::advance(Effector effector, double delta) {
  Slot& s = slot(effector);
  if (!s.active) return;
  // Comes before the pause check, so a paused interaction also ends when its target goes.
  if (!liveTarget(s)) {
    end(s);
    return;
  }
  if (s.paused) return;
  // Taken before any message goes out; together they show whether this object and this interaction
  // outlived a handler.
  const core::WeakRef<InteractionSystem> self(this);
  const unsigned generation = s.generation;
  s.time += delta;
  for (;;) {
    InteractionObject* target = liveTarget(s);
    if (!target) {
      end(s);
      return;
    }
    const auto& events = target->events;
    // Flags go by event index; events added while the interaction runs start as not fired.
    if (s.fired.size() < events.size()) s.fired.resize(events.size(), false);
    // The earliest event due and not yet fired; the first of equal times.
    int next = -1;
    // The list need not be sorted: with events at 0.3 and 0.1 and a clock moving from 0 to 0.4,
    // 0.1 fires first.
    for (std::size_t i = 0; i < events.size(); ++i)
      if (!s.fired[i] && events[i].time <= s.time + kClockSlack && (next < 0 || events[i].time < events[std::size_t(next)].time))
        next = static_cast<int>(i);
    if (next < 0) break;
    // Marked before its messages go out, so the search cannot pick the same event again.
    s.fired[std::size_t(next)] = true;
    const InteractionEvent event = events[std::size_t(next)];   // handlers may rewrite the events
    if (event.pause) {
      s.paused = true;
      // Drops the overshoot: a clock at 0.52 goes back to a pause at 0.5. Being paused before the
      // messages go out lets a handler resume at once.
      s.time = event.time;
    }
    for (const InteractionMessage& message : event.messages) {
      if (engine::SceneObject* recipient = message.recipient.get()) sendMessage(*recipient, message.function);
      // A handler may have stopped, restarted or destroyed this: then this step is over.
      if (!self || s.generation != generation || !s.active) return;
      if (!liveTarget(s)) {
        end(s);
        return;
      }
    }
    // Other events already due, even at the same time, wait for the first update after resume.
    if (s.paused) return;
  }
  // Checked only once no due event is left, so events at the very end still fire.
  if (InteractionObject* target = liveTarget(s); target && s.time + kClockSlack >= target->length()) end(s);
}

void InteractionSystem::onUpdate() {
  const double delta = engine::Time::deltaTime() * m_speed;
  const core::WeakRef<InteractionSystem> self(this);
  // A handler may destroy this component, so self is checked before each effector.
  for (int i = 0; i < kEffectorCount && self; ++i) advance(static_cast<Effector>(i), delta);
}

void InteractionSystem::onLateUpdate() {
  // Restores come before placement, so a bone placed below has its parent already back at rest.
  for (const Restore& r : m_restores)
    if (engine::SceneObject* bone = r.bone.get()) bone->transform().setLocalPosition(r.local);
  m_restores.clear();
  // Slots run in Effector order, so the pelvis moves before hands and feet; moved later, it would
  // carry bones beneath it off their targets.
  for (Slot& s : m_slots) {
    if (!s.active) continue;
    InteractionObject* target = liveTarget(s);
    engine::SceneObject* boneObject = s.bone.get();
    if (!target || !boneObject || boneObject->isDestroying()) continue;
    engine::Transform& bone = boneObject->transform();
    // The rest is stored in the parent's space and converted each frame, so it follows the
    // character; without a parent, local is already world space.
    const glm::vec3 rest = bone.parent() ? bone.parent()->transformPoint(s.restLocal) : s.restLocal;
    const float weight = glm::clamp(target->weightCurve.evaluate(static_cast<float>(s.time)), 0.0f, 1.0f);
    // On the default curve a clock of 0.25 gives weight 0.5, so a rest at x 0 and a target at x 2
    // put the bone at x 1.
    bone.setPosition(glm::mix(rest, target->transform().position(), weight));
  }
}

}  // namespace interaction
