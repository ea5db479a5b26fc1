/*
 * Runs as a chain whose stages start one another: start shows the item and plays its animations,
 * Fly moves it, End reports the landing and cleans up. The callbacks between stages hold the
 * effect weakly, so the registry's hold taken in start is what carries it to the end.
 */
#include "world/effects/CoinFall.h"

#include <string>

#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/gui/UITween.h"

namespace {

constexpr float kFlightSeconds = 1.5f;

}  // namespace

CoinFall::CoinFall(glm::vec2 start, glm::vec2 end, int num, std::function<void()> callback)
    : m_start(start), m_end(end), m_callback(std::move(callback)), m_num(num) {}

void CoinFall::start() {
  if (m_held) return;
  // Taken first, since the paths without item or coin animation also reach Fly, whose weak
  // callbacks need a living owner.
  m_held = core::KeepAlive::hold(shared_from_this());
  ViewCom::UI_DeJinBi* item = ViewCom::UI_DeJinBi::CreateInstance();
  if (!item) {
    // The coins are still reported when they would have landed: the caller's count must not depend on a picture.
    core::Log::error("[CoinFall] no component ViewCom/得金币");
    Fly();
    return;
  }
  m_coin = item;
  UIManager::Instance().add(item, EUIDepth::top);
  item->setXY(m_start.x, m_start.y);
  if (item->Num) item->Num->setText(std::to_string(m_num));
  if (item->GuangMang) item->GuangMang->play();
  if (!item->JinBi) {
    Fly();
    return;
  }
  std::weak_ptr<CoinFall> self = weak_from_this();
  item->JinBi->play([self] {
    if (auto effect = self.lock()) effect->Fly();
  });
}

void CoinFall::Fly() {
  std::weak_ptr<CoinFall> self = weak_from_this();
  // Expo-out is steep at first: after 0.15 s, a tenth of the time, half the way is covered.
  gui::UITween::to(m_start, m_end, kFlightSeconds)
      .setEase(gui::Ease::OutExpo)
      .onUpdate([self](glm::vec2 p) {
        auto effect = self.lock();
        if (!effect) return;
        if (ViewCom::UI_DeJinBi* coin = effect->m_coin.get()) coin->setXY(p.x, p.y);
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->End();
      });
}

void CoinFall::End() {
  // The release may drop the last other owner; this pointer keeps the members usable through the
  // callback and the disposal.
  std::shared_ptr<CoinFall> keep = shared_from_this();
  core::KeepAlive::release(m_held);
  if (std::function<void()> callback = std::move(m_callback)) callback();
  if (ViewCom::UI_DeJinBi* coin = m_coin.get()) {
    UIManager::Instance().remove(coin);
    coin->dispose();
  }
  m_coin = nullptr;
}
