/*
 * Moves a card in a straight line at a fixed speed while its transition and figure animate. run()
 * starts everything and leaves the rest to callbacks: the tween moves the target and settles it on
 * landing, and a timer ends the task when a delay is set.
 */
#include "exercises/CardEffect.h"

#include <memory>

#include <glm/geometric.hpp>

#include "framework/timers/Timer.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/engine/Armature.h"
#include "platform/gui/Transition.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UITween.h"
#include "world/characters/DragonBoneAniBase.h"

namespace {

void playFigure(const core::WeakRef<DragonBoneAniBase>& skeleton, const char* name) {
  DragonBoneAniBase* figure = skeleton.get();
  if (engine::ArmatureAnimation* animation = figure ? figure->Animation() : nullptr) animation->play(name);
}

std::string pointText(glm::vec2 p) { return core::format("({0}, {1})", p.x, p.y); }

}  // namespace

CardEffect::CardEffect(gui::UIObject* target, float startX, float startY, float endX, float endY,
                       DragonBoneAniBase* skeleton, gui::Transition* transition, float delay)
    : m_target(target),
      m_start(startX, startY),
      m_end(endX, endY),
      m_skeleton(skeleton),
      m_transition(transition),
      m_transitionOwner(transition ? &transition->owner() : nullptr),
      m_delay(delay) {}

float CardEffect::Duration() const { return glm::distance(m_start, m_end) / Speed; }

// m_transition is a plain pointer that cannot tell when it dangles, so the owner's weak handle is
// asked before each use.
gui::Transition* CardEffect::liveTransition() const { return m_transitionOwner.get() ? m_transition : nullptr; }

void CardEffect::run() {
  if (gui::Transition* walk = liveTransition()) walk->play(nullptr, -1);
  playFigure(m_skeleton, "zou_2");
  const float duration = Duration();
  core::Log::info(core::format("{0}  {1}  {2}  {3}", index, pointText(m_start), pointText(m_end), duration));
  // The tween keeps the flight alive until it lands: a card sent off at
  // once, with no queue holding its task, still arrives.
  auto self = std::static_pointer_cast<CardEffect>(shared_from_this());
  // The timer gets only a weak handle, so a pending delay does not keep the task alive by itself.
  std::weak_ptr<TaskBase> weak = self;
  gui::UITween::to(m_start, m_end, duration)
      .onUpdate([self](glm::vec2 at) {
        if (gui::UIObject* target = self->m_target.get()) target->setXY(at.x, at.y);
      })
      .onComplete([self] {
        core::Log::info(core::format("onComplete {0}", self->index));
        if (gui::Transition* walk = self->liveTransition()) walk->stop();
        playFigure(self->m_skeleton, "moren_2");
        // Only one path ends the task: this one at zero delay, the timer below otherwise.
        if (self->m_delay == 0) self->exit();
      });
  if (m_delay != 0) {
    Timer::Register(m_delay, [weak] {
      if (auto self = weak.lock()) self->exit();
    });
  }
}
