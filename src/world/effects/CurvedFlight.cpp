#include "world/effects/CurvedFlight.h"

#include <string>

#include "framework/sound/SoundMgr.h"
#include "framework/ui/UIManager.h"
#include "framework/utils/UtilsGeometry.h"
#include "framework/utils/UtilsText.h"
#include "platform/core/Log.h"
#include "ui/ViewCom/UI_CoinGroup.h"
#include "ui/ViewCom/UI_DiamondGroup.h"
#include "world/effects/BezierUtils.h"

namespace {

// Far shorter than any frame: the looping timer fires exactly once per frame (a timer fires at most once a
// pass), so the flight counts frames, not seconds.
constexpr float kEveryFrame = 0.00001f;

}  // namespace

template <class Item>
CurvedFlight<Item>::CurvedFlight(glm::vec2 start, glm::vec2 end, std::function<void()> callback, CurvedFlightLook look)
    : m_start(start), m_end(end), m_callback(std::move(callback)), m_look(look) {}

template <class Item>
void CurvedFlight<Item>::start() {
  if (m_held) return;
  Item* item = Item::CreateInstance();
  if (!item) {
    // The flight goes on without a picture: whoever waits for the landing (the diamond's fill, a counter)
    // must still hear of it.
    core::Log::error(std::string("[") + m_look.effect + "] no component ViewCom/" + m_look.item);
  }
  m_item = item;
  if (item) item->setXY(m_start.x, m_start.y);
  angle = static_cast<float>(Utils::getRandom(135, 225));
  m_r = static_cast<float>(Utils::getRandom(200, 400));
  m_defualtNum = Utils::getRandom(20, 30);

  m_held = core::KeepAlive::hold(this->shared_from_this());
  // Held weakly: the registry owns the effect; the timer must not keep it alive past its release.
  std::weak_ptr<CurvedFlight> self = this->weak_from_this();
  timer = Timer::Register(
      kEveryFrame,
      [self] {
        if (auto effect = self.lock()) effect->OnTimer();
      },
      /*isLooped=*/true, nullptr, /*useRealTime=*/true);
  if (item) UIManager::Instance().add(item, EUIDepth::top);
}

template <class Item>
void CurvedFlight<Item>::OnTimer() {
  if (m_num >= m_defualtNum) {
    Timer::Cancel(timer);
    OnCompleted();
    return;
  }
  const glm::vec2 bend = Utils::AxisYAround(m_start, angle, m_r);
  const glm::vec2 p = BezierUtils::CalculateCubicBezierPoint(static_cast<float>(m_num) / static_cast<float>(m_defualtNum),
                                                            m_start, bend, m_end);
  if (Item* item = m_item.get()) item->setXY(p.x, p.y);
  ++m_num;
}

template <class Item>
void CurvedFlight<Item>::OnCompleted() {
  // The landing is heard while the item is still on the screen.
  if (m_look.landingSound) SoundMgr::Instance().PLaySoundEffect(m_look.landingSound, 1.0f);
  if (Item* item = m_item.get()) {
    UIManager::Instance().remove(item);
    item->dispose();
  }
  m_item = nullptr;
  // The callback may start further flights or drop the last owner of whatever it captured; this effect stays
  // alive through it and is freed once it returns.
  std::shared_ptr<CurvedFlight> keep = this->shared_from_this();
  std::function<void()> callback = std::move(m_callback);
  m_callback = nullptr;
  core::KeepAlive::release(m_held);
  if (callback) callback();
}

template class CurvedFlight<ViewCom::UI_CoinGroup>;
template class CurvedFlight<ViewCom::UI_DiamondGroup>;
