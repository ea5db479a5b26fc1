/*
 * Runs in three stages, each started by the completion of the one before: start flies the diamond,
 * CountDown steps the controller's pages, End reports and cleans up. The tween callbacks reach the
 * effect through a weak pointer and the diamond through a weak reference, so either may vanish in
 * mid-flight. The effect must be owned by a shared_ptr before start, since shared_from_this throws
 * otherwise.
 */
#include "world/effects/RebornDiamondEffect.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UITween.h"

namespace {

constexpr float kPixelsPerSecond = 500.0f;
constexpr float kCountDownSeconds = 3.0f;
constexpr int kLastPage = 10;

}  // namespace

RebornDiamondEffect::RebornDiamondEffect(glm::vec2 start, glm::vec2 end, gui::Controller* controller,
                                         std::function<void()> callback)
    : m_start(start), m_end(end), m_callback(std::move(callback)), m_controller(controller) {
  // m_controller is a raw pointer, so the owning component is remembered weakly to tell later
  // whether the controller may still be touched.
  if (controller) m_controllerOwner = &controller->owner();
}

int RebornDiamondEffect::PageOf(float value) {
  // A value of 0.55 gives floor(5.5) = 5 and page 5; at 0 the result is 10, the last page.
  return kLastPage - static_cast<int>(std::floor(value * kLastPage));
}

void RebornDiamondEffect::start() {
  if (m_held) return;
  ViewCom::UI_ZuanShimc1* item = ViewCom::UI_ZuanShimc1::CreateInstance();
  if (!item) {
    // The countdown still runs and reports: the bought-back life must not depend on a picture.
    core::Log::error("[RebornDiamondEffect] no component ViewCom/钻石mc1");
  }
  UI_ZuanShimc = item;
  if (item) {
    UIManager::Instance().add(item, EUIDepth::top);
    item->setXY(m_start.x, m_start.y);
  }

  // Without this hold the effect would die with the caller's temporary pointer, and neither the
  // countdown nor the callback would come.
  m_held = core::KeepAlive::hold(shared_from_this());
  // Held weakly: the registry owns the effect; the tweens must not keep it alive past its release.
  std::weak_ptr<RebornDiamondEffect> self = weak_from_this();
  gui::UITween::to(m_start, m_end, glm::distance(m_start, m_end) / kPixelsPerSecond)
      .onUpdate([self](glm::vec2 p) {
        auto effect = self.lock();
        if (!effect) return;
        if (ViewCom::UI_ZuanShimc1* diamond = effect->UI_ZuanShimc.get()) diamond->setXY(p.x, p.y);
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->CountDown();
      });
}

void RebornDiamondEffect::CountDown() {
  std::weak_ptr<RebornDiamondEffect> self = weak_from_this();
  gui::UITween::to(1.0f, 0.0f, kCountDownSeconds)
      .setEase(gui::Ease::OutQuad)
      .onUpdate([self](float value) {
        auto effect = self.lock();
        if (!effect || !effect->m_controller) return;
        gui::UIComponent* owner = effect->m_controllerOwner.get();
        if (owner && !owner->isDisposed()) effect->m_controller->setSelectedIndex(PageOf(value));
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->End();
      });
}

void RebornDiamondEffect::End() {
  // End still uses members after the release below, which may drop the last lasting owner.
  std::shared_ptr<RebornDiamondEffect> keep = shared_from_this();
  core::KeepAlive::release(m_held);
  if (std::function<void()> callback = std::move(m_callback)) callback();
  if (ViewCom::UI_ZuanShimc1* diamond = UI_ZuanShimc.get()) {
    UIManager::Instance().remove(diamond);
    diamond->dispose();
  }
  UI_ZuanShimc = nullptr;
}
