/*
 * Launches all coins in one loop, each with its own random start, flight time and tweens, and ends
 * every flight in Landed. A counter of running flights decides when the effect may go: the landing
 * that brings it to zero releases the registry's hold. The tweens reach a coin only through a weak
 * reference, so a disposed coin is skipped.
 */
#include "world/effects/CoinGroupEffect.h"

#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsGeometry.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"
#include "platform/gui/UIComponent.h"
#include "platform/gui/UITween.h"

namespace {

constexpr int kScatter = 100;          // pixels either way, upper bound excluded
constexpr float kStartScale = 0.5f;
// As long as the longest flight, so most coins land short of full size: after a 1 s flight the
// quad-out curve gives 0.5 + 0.5 x 0.75 = 0.875.
constexpr float kGrowSeconds = 2.0f;
constexpr float kShortestFlight = 1.0f;
constexpr float kLongestFlight = 2.0f;

}  // namespace

CoinGroupEffect::CoinGroupEffect(glm::vec2 start, glm::vec2 end, int num, gui::Transition* transition)
    : m_start(start), m_end(end), m_num(num), m_Transition(transition) {
  // The transition is a raw pointer, so its component is watched weakly to tell in Landed whether
  // it may still be played.
  if (transition) m_transitionOwner = &transition->owner();
}

void CoinGroupEffect::start() {
  if (m_started) return;
  m_started = true;
  // Must return before the hold: with no coin there is no landing, and so nothing to release it.
  if (m_num <= 0) return;
  m_held = core::KeepAlive::hold(shared_from_this());
  // Taken from the unscattered start, so every coin of the scatter is turned alike.
  const float rotation = Utils::PointToDegree(m_start, m_end) - 90.0f;
  std::weak_ptr<CoinGroupEffect> self = weak_from_this();
  for (int i = 0; i < m_num; ++i) {
    ViewCom::UI_CoinGroup* coin = ViewCom::UI_CoinGroup::CreateInstance();
    if (!coin) {
      // The landings (and their transition) still happen: only the picture is missing.
      core::Log::error("[CoinGroupEffect] no component ViewCom/CoinGroup");
    }
    const float dx = static_cast<float>(Utils::getRandom(-kScatter, kScatter));
    const float dy = static_cast<float>(Utils::getRandom(-kScatter, kScatter));
    const glm::vec2 from = m_start + glm::vec2(dx, dy);
    const float seconds = Utils::getRandom(kShortestFlight, kLongestFlight);
    core::WeakRef<ViewCom::UI_CoinGroup> ref = coin;
    if (coin) {
      coin->setXY(from.x, from.y);
      coin->setScale(kStartScale, kStartScale);
      coin->setRotation(rotation);
    }
    // Counted without a picture too, since the flight tween still ends in Landed, which counts
    // down.
    ++m_inFlight;
    gui::UITween::to(from, m_end, seconds)
        .setEase(gui::Ease::OutSine)
        .onUpdate([ref](glm::vec2 p) {
          if (ViewCom::UI_CoinGroup* c = ref.get()) c->setXY(p.x, p.y);
        })
        .onComplete([self, ref] {
          if (auto effect = self.lock()) effect->Landed(ref);
        });
    if (coin) {
      // Tied to the coin: a coin that lands before it is full size just stops growing.
      gui::UITween::to(kStartScale, 1.0f, kGrowSeconds)
          .setEase(gui::Ease::OutQuad)
          .setTarget(coin)
          .onUpdate([ref](float scale) {
            if (ViewCom::UI_CoinGroup* c = ref.get()) c->setScale(scale, scale);
          });
    }
    m_coins.push_back(ref);
    if (coin) UIManager::Instance().add(coin, EUIDepth::top);
  }
}

void CoinGroupEffect::Landed(const core::WeakRef<ViewCom::UI_CoinGroup>& coin) {
  // The last landing may free the effect, so it is kept until this method returns.
  std::shared_ptr<CoinGroupEffect> keep = shared_from_this();
  if (ViewCom::UI_CoinGroup* c = coin.get()) {
    c->dispose();
    UIManager::Instance().remove(c);
  }
  gui::UIComponent* owner = m_transitionOwner.get();
  if (m_Transition && owner && !owner->isDisposed()) m_Transition->play();
  if (--m_inFlight == 0) core::KeepAlive::release(m_held);
}
