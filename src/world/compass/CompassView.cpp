/*
 * Carries the wheel from the award request to the shown prize. The constructor asks for the
 * awards, and the reply is converted, laid on the sectors and summed into cumulative weights.
 * Start draws against those sums, TurnTo animates the turn, Stop credits the diamonds, and a timer
 * leads to ShowPrize. m_busy blocks a second spin meanwhile, m_owed holds diamonds not yet
 * credited, and m_destroyed makes late callbacks return early. The weights and the model's sectors
 * share one index, so they have to change together.
 */
#include "world/compass/CompassView.h"

#include <algorithm>
#include <memory>

#include "framework/device/KeyBoardBackMgr.h"
#include "framework/module/ModulesManager.h"
#include "framework/sound/SoundMgr.h"
#include "framework/utils/UtilsText.h"
#include "hud/popups/AlertView.h"
#include "hud/top/TopCmd.h"
#include "missions/StartMapLearnCmd.h"
#include "platform/core/Format.h"
#include "platform/core/Handler.h"
#include "platform/core/Log.h"
#include "server/api/GiftIcon.h"
#include "server/api/UserInfo.h"
#include "ui/ViewCom/UI_ShanXing.h"
#include "world/compass/CompassAwards.h"
#include "world/compass/CompassCmd.h"
#include "world/compass/CompassSpin.h"
#include "world/compass/CompassUI.h"

using Vesk::API::GetTurntableRequest;
using Vesk::API::GetTurntableResponse;
using Vesk::API::TurntableAwardVo;

namespace {

constexpr int kSectors = 8;

void setText(gui::UIText* field, const std::string& text) {
  if (field) field->setText(text);
}

// An index outside the pages is ignored, so an award amount that has no page leaves the controller
// on its current page.
void select(gui::Controller* controller, int index) {
  if (controller && index >= 0 && index < controller->pageCount()) controller->setSelectedIndex(index);
}

void failAlert(const std::string& text) {
  // The callback captures no view and Leave is static, so the alert does not depend on this view
  // still being alive when it is answered.
  AlertView::Show(text, [](int) { CompassView::Leave(); });
}

}  // namespace

CompassView::CompassView(CompassUI* view) : m_view(view) {
  Aim = -1;
  weights.clear();
  if (ViewCom::UI_Compass* ui = view->UI_Compass) {
    for (gui::UIButton* hide : {ui->Back2, ui->CloseBtn, ui->Done})
      if (hide) hide->onClick().add(gui::EventHandler::bind(this, &CompassView::OnHidePopupClick));
    if (ui->Back1) ui->Back1->onClick().add(gui::EventHandler::bind(this, &CompassView::OnBackClick));
    if (ui->StartBtn) {
      ui->StartBtn->onClick().add(gui::EventHandler::bind(this, &CompassView::OnStartClick));
      // The button starts untouchable; update decides from then on, first when the awards have
      // been laid or at an earlier redraw.
      ui->StartBtn->setTouchable(false);
    }
  }
  auto content = model()->CurrentCardContent.lock();
  // Content that is gone gives an empty tid, which WheelNumber rejects, so no request goes out.
  GetGiftAll(content ? content->tid : std::string());
  KeyBoardBackMgr::Instance().RegisKeyBoard(core::Handler<>::bind(this, &CompassView::Close));
  SoundMgr::Instance().PlayBackGround(Music, 1);
}

void CompassView::Leave() {
  ModulesManager::instence().close<CompassUI>(true);
  StartMapLearnCmd::inst().UpdateCourseData();
}

void CompassView::GetGiftAll(const std::string& tid) {
  const std::optional<int> number = CompassAwards::WheelNumber(tid);
  if (!number) {
    // The wheel's number comes from the course content; a wheel without one has nothing to ask for.
    core::Log::error(core::format("[GetTurntable] tid \"{0}\" is no whole number, nothing asked", tid));
    return;
  }
  auto request = std::make_shared<GetTurntableRequest>(*number);
  request->OnConnectSuccessed.add(core::Handler<const GetTurntableResponse&>::bind(this, &CompassView::OnGift));
  request->OnConnectFailed.add(core::Handler<int, const std::string&>::bind(this, &CompassView::OnGiftFailed));
  request->Connect();
}

void CompassView::OnGift(const GetTurntableResponse& reply) {
  // A reply that comes after destroy is dropped, so it neither raises an alert nor lays sectors on
  // a closed window.
  if (m_destroyed) return;
  if (reply.code != 200) {
    failAlert(core::format("转盘数据获取失败 {0}", reply.code));
    core::Log::error(core::format("[ConnectSuccessed] GetTurntable, code {0} msg {1}", reply.code, reply.msg));
    return;
  }
  const std::vector<TurntableAwardVo>& received = reply.data.data_list;
  if (received.empty() && !m_fallbackAsked) {
    // An empty wheel falls back to its sibling numbered ...1; asked once, so two empty lists end it.
    m_fallbackAsked = true;
    auto content = model()->CurrentCardContent.lock();
    GetGiftAll(CompassAwards::FallbackTid(content ? content->tid : std::string()));
  }
  model()->turntableAwardVos = CompassAwards::ToSectors(received);
  LaySectors();
  update();
}

void CompassView::OnGiftFailed(int code, const std::string& msg) {
  if (m_destroyed) return;
  failAlert(code == 0 ? std::string("无法访问网络,请检查网络连接") : core::format("转盘数据获取失败 {0}", code));
  core::Log::error(core::format("[ConnectFailed] GetTurntable, code {0} msg {1}", code, msg));
}

// Rebuilds the sums from zero, so a second reply replaces the first one's weights instead of
// adding to them.
void CompassView::LaySectors() {
  weight = 0;
  weights.clear();
  const auto& sectors = model()->turntableAwardVos;
  ViewCom::UI_Compass* ui = m_view->UI_Compass;
  // Awards past the eighth get no weight and so cannot be drawn; with fewer than eight, the
  // remaining sectors keep their look and are not drawn either.
  const int laid = std::min(kSectors, static_cast<int>(sectors.size()));
  for (int i = 0; i < laid; ++i) {
    ViewCom::UI_ShanXing* sector = nullptr;
    if (ui && ui->Compass)
      sector = dynamic_cast<ViewCom::UI_ShanXing*>(ui->Compass->getChild(core::format("Gift{0}", i)));
    const std::optional<TurntableAwardVo>& award = sectors[static_cast<std::size_t>(i)];
    if (award) {
      if (sector) {
        select(sector->c2, 0);
        if (sector->Loader) sector->Loader->setUrl(GiftIconUrl(award->gift_md5));
        select(sector->c1, award->count - 1);   // the pages stand for the amounts 1, 2, 3, ...
      }
      weight += award->weights;
    } else {
      if (sector) select(sector->c2, 1);
      // An empty sector takes part in the draw with its own weight: awards of 20, none and 5 give
      // the sums 20, 70, 75.
      weight += CompassAwards::EmptyWeight;
    }
    weights.push_back(weight);
  }
}

void CompassView::update() {
  ViewCom::UI_Compass* ui = m_view->UI_Compass;
  if (m_destroyed || !ui) return;
  CompassModel* m = model();
  if (const auto& user = UserInfo::myUserData()) {
    setText(ui->CoinNum, std::to_string(user->gold));
    setText(ui->DiamondNum, std::to_string(user->diamond));
  }
  setText(ui->CounterTxt, std::to_string(CompassCmd::TotalCount - m->PlayedCount));
  auto card = m->CurrentCard.lock();
  const bool unlocked = card && card->state == MapNodeState::Unlocked;
  // The awards are not looked at here: a press before they have arrived is caught by the weight
  // test in Start.
  if (ui->StartBtn) ui->StartBtn->setTouchable(unlocked && m->PlayedCount < CompassCmd::TotalCount && !m_busy);
}

void CompassView::Start() {
  // Start is public and the button is only as fresh as the last update, so the conditions for a
  // spin are tested again here.
  if (m_destroyed || m_busy) return;
  CompassModel* m = model();
  if (m->PlayedCount >= CompassCmd::TotalCount) return;
  auto card = m->CurrentCard.lock();
  if (!card || card->state != MapNodeState::Unlocked) return;
  // A sum of at least 1 keeps the upper bound of the draw from going negative, and it means a
  // sector was laid, so the index handed to TurnTo exists in the model.
  if (weight < 1) {
    // No awards yet, or weights that leave nothing to draw from: no spin is counted.
    core::Log::warning(core::format("[Compass] no spin: the awards weigh {0}", weight));
    return;
  }
  m->PlayedCount += 1;
  const int r = Utils::getRandom(0, weight - 1);
  TurnTo(CompassSpin::PickSector(weights, r));
  StartMapLearnCmd::inst().UpdateScore(m->PlayedCount);
  // Has to be set before update, which reads it; otherwise the button would stay touchable while
  // spins are left.
  m_busy = true;
  update();
}

void CompassView::TurnTo(int sector) {
  Aim = sector;
  core::Log::info(std::to_string(sector));
  const auto& sectors = model()->turntableAwardVos;
  const std::optional<TurntableAwardVo>& award = sectors[static_cast<std::size_t>(sector)];
  // An empty sector owes nothing. For a diamond award the amount waits here until Stop or destroy
  // has it credited.
  if (award && award->gift_type == CompassAwards::Diamond) m_owed = award->count;
  Lights(true);

  ViewCom::UI_Compass* ui = m_view->UI_Compass;
  // The turn begins where the last one came to rest, so the wheel does not jump between spins.
  const float start = ui && ui->Compass ? ui->Compass->rotation() : 0.0f;
  const float end = CompassSpin::EndRotation(start, sector);
  const int speed = Utils::getRandom(400, 600);
  core::WeakRef<CompassView> self(this);
  // The drawn speed is an average, since the easing varies the pace: 3420 degrees at 500 a second
  // last 6.84 seconds.
  gui::UITween& tween = gui::UITween::to(start, end, CompassSpin::Duration(start, end, speed))
                            .setEase(gui::Ease::InOutSine)
                            .onUpdate([self](float rotation) {
                              // The tween holds the view weakly, so an update after the view has
                              // gone, or after destroy, leaves the wheel alone.
                              CompassView* view = self.get();
                              if (!view || view->m_destroyed) return;
                              ViewCom::UI_Compass* ui = view->m_view->UI_Compass;
                              if (ui && ui->Compass) ui->Compass->setRotation(rotation);
                            })
                            .onComplete([self] {
                              if (CompassView* view = self.get()) view->Stop();
                            });
  if (ui) tween.setTarget(ui);
  m_tween = core::WeakRef<gui::UITween>(&tween);
}

void CompassView::Stop() {
  if (m_destroyed) return;
  core::Log::info("onComplete");
  Lights(false);
  const auto& sectors = model()->turntableAwardVos;
  std::optional<TurntableAwardVo> award;
  // Aim is -1 until a first spin, hence the range test. The award is copied, so the prize shown
  // later does not depend on the model's list staying the same.
  if (Aim >= 0 && Aim < static_cast<int>(sectors.size())) award = sectors[static_cast<std::size_t>(Aim)];
  if (!award) {
    m_busy = false;
    update();
    return;
  }
  if (award->gift_type == CompassAwards::Diamond) {
    // Credited before the one-second wait, so leaving during it costs the popup but not the
    // diamonds. m_busy stays set until ShowPrize.
    PayOwed();
    update();
  }
  core::WeakRef<CompassView> self(this);
  m_prizeTimer = Timer::Register(
      1.0f,
      [self, prize = *award] {
        if (CompassView* view = self.get()) view->ShowPrize(prize);
      },
      m_view->UI_Compass);
}

void CompassView::ShowPrize(const TurntableAwardVo& award) {
  ViewCom::UI_Compass* ui = m_view->UI_Compass;
  if (m_destroyed || !ui) return;
  m_busy = false;
  update();
  setText(ui->Title3, "恭喜抽中" + award.gift_name);
  select(ui->DanChuang, 1);
  if (ui->Loader) ui->Loader->setUrl(GiftIconUrl(award.gift_md5));
}

void CompassView::PayOwed() {
  if (!m_owed) return;
  const int count = *m_owed;
  // Cleared before crediting, so a later call, such as destroy after Stop, finds nothing owed and
  // adds nothing.
  m_owed.reset();
  TopCmd::inst().SetDiamond(count);
  if (auto& user = UserInfo::myUserData()) user->diamond += count;
}

void CompassView::Lights(bool on) {
  ViewCom::UI_Compass* ui = m_view->UI_Compass;
  if (!ui || !ui->TurnLight) return;
  select(ui->TurnLight->c1, on ? 1 : 0);
  gui::Transition* t0 = ui->TurnLight->t0;
  if (!t0) return;
  if (on) {
    t0->setTimeScale(2);
    t0->play(nullptr, -1);
  } else {
    t0->stop();
  }
}

void CompassView::HidePopup() {
  ViewCom::UI_Compass* ui = m_view->UI_Compass;
  if (!m_destroyed && ui) select(ui->DanChuang, 0);
}

void CompassView::destroy() {
  // The spin was counted and uploaded as it started: its award is the child's even when the wheel goes first.
  if (gui::UITween* tween = m_tween.get()) tween->kill();
  m_tween = {};
  if (m_prizeTimer) m_prizeTimer->Cancel();
  m_prizeTimer.reset();
  PayOwed();
  // Set after the last payment; from here the reply handlers, Start, Stop and update return at
  // once.
  m_destroyed = true;
  KeyBoardBackMgr::Instance().UnRegisKeyBoard(core::Handler<>::bind(this, &CompassView::Close));
  SoundMgr::Instance().StopBackGround();
}
