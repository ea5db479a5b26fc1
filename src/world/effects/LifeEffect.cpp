#include "world/effects/LifeEffect.h"

#include <glm/geometric.hpp>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UITween.h"

namespace {

constexpr float kPixelsPerSecond = 500.0f;
constexpr float kShrinkSeconds = 1.0f;

}  // namespace

LifeEffect::LifeEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback)
    : m_start(start), m_end(end), m_callback(std::move(callback)) {}

void LifeEffect::start() {
  if (m_held) return;
  ViewCom::UI_lifemc* item = ViewCom::UI_lifemc::CreateInstance();
  if (!item) {
    // The life is still counted when the heart would have landed: the HUD's count must not depend on a picture.
    core::Log::error("[LifeEffect] no component ViewCom/lifemc");
  }
  UI_lifemc = item;
  if (item) {
    UIManager::Instance().add(item, EUIDepth::top);
    item->setXY(m_start.x, m_start.y);
  }

  m_held = core::KeepAlive::hold(shared_from_this());
  // Held weakly: the registry owns the effect; the tweens must not keep it alive past its release.
  std::weak_ptr<LifeEffect> self = weak_from_this();
  gui::UITween::to(m_start, m_end, glm::distance(m_start, m_end) / kPixelsPerSecond)
      .onUpdate([self](glm::vec2 p) {
        auto effect = self.lock();
        if (!effect) return;
        if (ViewCom::UI_lifemc* heart = effect->UI_lifemc.get()) heart->setXY(p.x, p.y);
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->Shrink();
      });
}

void LifeEffect::Shrink() {
  std::weak_ptr<LifeEffect> self = weak_from_this();
  gui::UITween::to(1.0f, 0.0f, kShrinkSeconds)
      .setEase(gui::Ease::OutQuad)
      .onUpdate([self](float scale) {
        auto effect = self.lock();
        if (!effect) return;
        if (ViewCom::UI_lifemc* heart = effect->UI_lifemc.get()) heart->setScale(scale, scale);
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->End();
      });
}

void LifeEffect::End() {
  std::shared_ptr<LifeEffect> keep = shared_from_this();
  core::KeepAlive::release(m_held);
  // The callback first; the heart, shrunk to nothing by now, goes after it.
  if (std::function<void()> callback = std::move(m_callback)) callback();
  if (ViewCom::UI_lifemc* heart = UI_lifemc.get()) {
    UIManager::Instance().remove(heart);
    heart->dispose();
  }
  UI_lifemc = nullptr;
}
