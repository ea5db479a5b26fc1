#include "world/effects/CoinEffect.h"

#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsGeometry.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"
#include "world/effects/BezierUtils.h"

namespace {

// Far shorter than any frame: the looping timer fires exactly once per frame (a timer fires at most once a
// pass), so the flight counts frames, not seconds.
constexpr float kEveryFrame = 0.00001f;

}  // namespace

CoinEffect::CoinEffect(glm::vec2 start, glm::vec2 end, std::function<void()> callback)
    : m_start(start), m_end(end), m_callback(std::move(callback)) {}

void CoinEffect::start() {
  if (m_held) return;
  ViewCom::UI_CoinGroup* item = ViewCom::UI_CoinGroup::CreateInstance();
  if (!item) {
    // The flight goes on without a picture: whoever waits for the coin (the diamond's fill) must still hear of it.
    core::Log::error("[CoinEffect] no component ViewCom/CoinGroup");
  }
  coin = item;
  if (item) item->setXY(m_start.x, m_start.y);
  angle = static_cast<float>(Utils::getRandom(135, 225));
  m_r = static_cast<float>(Utils::getRandom(200, 400));
  m_defualtNum = Utils::getRandom(20, 30);

  m_held = core::KeepAlive::hold(shared_from_this());
  // Held weakly: the registry owns the effect; the timer must not keep it alive past its release.
  std::weak_ptr<CoinEffect> self = weak_from_this();
  timer = Timer::Register(
      kEveryFrame,
      [self] {
        if (auto effect = self.lock()) effect->OnTimer();
      },
      /*isLooped=*/true, nullptr, /*useRealTime=*/true);
  if (item) UIManager::Instance().add(item, EUIDepth::top);
}

void CoinEffect::OnTimer() {
  if (m_num >= m_defualtNum) {
    Timer::Cancel(timer);
    OnCompleted();
    return;
  }
  const glm::vec2 bend = Utils::AxisYAround(m_start, angle, m_r);
  const glm::vec2 p = BezierUtils::CalculateCubicBezierPoint(static_cast<float>(m_num) / static_cast<float>(m_defualtNum),
                                                            m_start, bend, m_end);
  if (ViewCom::UI_CoinGroup* c = coin.get()) c->setXY(p.x, p.y);
  ++m_num;
}

void CoinEffect::OnCompleted() {
  if (ViewCom::UI_CoinGroup* c = coin.get()) {
    UIManager::Instance().remove(c);
    c->dispose();
  }
  coin = nullptr;
  // The callback may start further coins or drop the last owner of whatever it captured; this effect stays
  // alive through it and is freed once it returns.
  std::shared_ptr<CoinEffect> keep = shared_from_this();
  std::function<void()> callback = std::move(m_callback);
  m_callback = nullptr;
  core::KeepAlive::release(m_held);
  if (callback) callback();
}
