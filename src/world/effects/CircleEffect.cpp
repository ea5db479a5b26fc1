#include "world/effects/CircleEffect.h"

#include <algorithm>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UIPackage.h"
#include "platform/gui/UITween.h"

namespace {

constexpr float kStartSize = 100.0f;
constexpr float kSecondsPer100 = 0.15f;
constexpr float kLeastAlpha = 0.2f;
constexpr engine::Color kLoudest{0.8f, 0.0f, 0.0f, 1.0f};

// Quiet voices keep a white ring; from half volume on it turns towards dark red, fully red at full volume.
engine::Color ringColor(float alpha) {
  if (alpha < 0.5f) return {1, 1, 1, 1};
  const float f = std::min(alpha, 1.0f);
  auto towards = [f](float to) { return 1.0f + (to - 1.0f) * f; };
  return {towards(kLoudest.r), towards(kLoudest.g), towards(kLoudest.b), 1.0f};
}

}  // namespace

std::weak_ptr<CircleEffect> CircleEffect::Create(glm::vec2 Pos, float Size, float alpha) {
  std::shared_ptr<CircleEffect> effect(new CircleEffect());
  effect->Start(Pos, Size, alpha);
  return effect;   // freed here when it has no ring, else held until the ring's end
}

void CircleEffect::Start(glm::vec2 Pos, float Size, float alpha) {
  auto* ring = dynamic_cast<gui::UIImage*>(gui::UIPackage::createObject("ViewCom", "SoundWare"));
  if (!ring) {
    core::Log::error("[CircleEffect] no image ViewCom/SoundWare");
    return;
  }
  circle = ring;
  ring->setSize(kStartSize, kStartSize);
  ring->setPivot(0.5f, 0.97f, true);
  ring->setXY(Pos.x, Pos.y);
  ring->setAlpha(std::max(alpha, kLeastAlpha));
  ring->setColor(ringColor(alpha));

  m_held = core::KeepAlive::hold(shared_from_this());
  // Held weakly: the registry owns the effect, and the tween must not keep it alive past its release.
  std::weak_ptr<CircleEffect> self = weak_from_this();
  gui::UITween::to(glm::vec2(kStartSize, kStartSize), glm::vec2(Size, Size), Size / 100.0f * kSecondsPer100)
      .onUpdate([self](glm::vec2 size) {
        auto effect = self.lock();
        if (!effect) return;
        if (gui::UIImage* c = effect->circle.get()) c->setSize(size.x, size.y);
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->End();
      });
  UIManager::Instance().add(ring, EUIDepth::top);
}

void CircleEffect::End() {
  if (gui::UIImage* ring = circle.get()) {
    UIManager::Instance().remove(ring);
    ring->dispose();
  }
  circle = nullptr;
  // Last: releasing may free this effect.
  core::KeepAlive::release(m_held);
}
