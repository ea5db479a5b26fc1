/*
 * Works in three stages: Start takes the number of diamonds and begins the fill, each fill update
 * launches a coin, and a closing move leads to Arrive, which uploads and completes the result. The
 * end of the fill and each coin's landing both go through MoveWhenSettled, as either can come
 * last.
 */
#include "world/effects/DiamondLevelUpEffect.h"

#include "framework/ui/UIManager.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Log.h"
#include "platform/gui/UIRoot.h"
#include "platform/gui/UITween.h"
#include "world/effects/CoinEffect.h"

namespace {

constexpr float kFillSeconds = 1.0f;
constexpr float kMoveSeconds = 1.0f;

}  // namespace

DiamondLevelUpEffect::DiamondLevelUpEffect(glm::vec2 StartPos, glm::vec2 EndPos)
    : m_StartPos(StartPos), m_EndPos(EndPos) {
  ViewCom::UI_ZuanShimc* diamond = ViewCom::UI_ZuanShimc::CreateInstance();
  if (!diamond) {
    // The conversion and its uploads still happen: the account must not depend on a picture.
    core::Log::error("[DiamondLevelUpEffect] no component ViewCom/钻石mc");
    return;
  }
  UI_ZuanShimc = diamond;
  UIManager::Instance().add(diamond, EUIDepth::top);
  const gui::UIRoot& root = gui::UIRoot::inst();
  diamond->setXY(root.width() * 0.5f, root.height() * 0.5f);
}

std::shared_ptr<core::Pending<bool>> DiamondLevelUpEffect::Start() {
  // The result doubles as the mark of a started effect, so the coins are converted once.
  if (tcs) return tcs;
  tcs = core::Pending<bool>::create();
  DiamondCounter = TopCmd::inst().IsCoinFull();
  if (DiamondCounter <= 0) {
    if (ViewCom::UI_ZuanShimc* diamond = UI_ZuanShimc.get()) {
      UIManager::Instance().remove(diamond);
      diamond->dispose();
    }
    UI_ZuanShimc = nullptr;
    // Completed before it is returned; no hold was taken on this path, so none has to be released.
    tcs->complete(false);
    return tcs;
  }
  m_held = core::KeepAlive::hold(shared_from_this());
  // Held weakly: the registry owns the effect; tweens and coins must not keep it alive past its release.
  std::weak_ptr<DiamondLevelUpEffect> self = weak_from_this();
  gui::UITween::to(0.0f, 1.0f, kFillSeconds)
      .onUpdate([self](float value) {
        if (auto effect = self.lock()) effect->onDiamondUpdate(value);
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->OnFillEnded();
      });
  return tcs;
}

void DiamondLevelUpEffect::onDiamondUpdate(float value) {
  // The tween calls back only when game time moved on, so a paused fill launches nothing.
  ++CoinCounter;
  ViewCom::UI_ZuanShimc* diamond = UI_ZuanShimc.get();
  // Aims at the diamond where it stands; without one the coins fly to the point where it would
  // have ended.
  const glm::vec2 target = diamond ? glm::vec2(diamond->x(), diamond->y()) : m_EndPos;
  std::weak_ptr<DiamondLevelUpEffect> self = weak_from_this();
  // One coin per update, so their number follows the frame rate: about 60 at 60 frames a second.
  std::make_shared<CoinEffect>(m_StartPos, target, [self] {
    if (auto effect = self.lock()) effect->OnCoinLanded();
  })->start();
  if (diamond && diamond->DiamondAni) diamond->DiamondAni->setFillAmount(value);
}

void DiamondLevelUpEffect::OnCoinLanded() {
  --CoinCounter;
  MoveWhenSettled();
}

void DiamondLevelUpEffect::OnFillEnded() {
  m_fillEnded = true;
  MoveWhenSettled();
}

void DiamondLevelUpEffect::MoveWhenSettled() {
  // Both conditions are needed: the counter can fall to zero mid-fill, for instance in a pause,
  // and coins can outlast the fill. With 3 coins out at the fill's end, the first two landings
  // return here and the third starts the move.
  if (m_moving || !m_fillEnded || CoinCounter > 0) return;
  m_moving = true;
  ViewCom::UI_ZuanShimc* diamond = UI_ZuanShimc.get();
  const glm::vec2 from = diamond ? glm::vec2(diamond->x(), diamond->y()) : m_EndPos;
  std::weak_ptr<DiamondLevelUpEffect> self = weak_from_this();
  gui::UITween::to(from, m_EndPos, kMoveSeconds)
      .onUpdate([self](glm::vec2 p) {
        auto effect = self.lock();
        if (!effect) return;
        if (ViewCom::UI_ZuanShimc* d = effect->UI_ZuanShimc.get()) d->setXY(p.x, p.y);
      })
      .onComplete([self] {
        if (auto effect = self.lock()) effect->Arrive();
      });
}

void DiamondLevelUpEffect::Arrive() {
  std::shared_ptr<DiamondLevelUpEffect> keep = shared_from_this();
  core::KeepAlive::release(m_held);
  ViewCom::UI_ZuanShimc* diamond = UI_ZuanShimc.get();
  if (diamond) UIManager::Instance().remove(diamond);
  TopCmd& top = TopCmd::inst();
  top.SetDiamond(DiamondCounter);
  // The spent coins are a whole multiple of the rate: 2 diamonds take off 2 x Rate.
  top.SetMoney(0, -(TopCmd::Rate * DiamondCounter));
  if (diamond) diamond->dispose();
  UI_ZuanShimc = nullptr;
  // Last, so that whoever waits on the result finds both uploads called and the diamond gone.
  tcs->complete(true);
}
