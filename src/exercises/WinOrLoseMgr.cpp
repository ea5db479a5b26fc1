#include "exercises/WinOrLoseMgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/ConstInfo.h"
#include "hud/top/TopCmd.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

void WinOrLoseMgr::OpenWin(std::function<void(int)> callback, int CurScore, int LastScore, float Proportion) {
  calls.add("OpenWin", CurScore, LastScore, Proportion);
  const int last = ConstInfo::GetStarOfStore(LastScore);
  Stars = ConstInfo::GetStarOfStore(CurScore);
  Gained = std::max(Stars - last, 0);
  Diamonds = static_cast<int>(std::floor(static_cast<float>(Gained) * Proportion));
  core::Log::info(core::format("获得钻石{0}, num:{1}, Proportion:{2}", Diamonds, Gained, Proportion));
  TopCmd::inst().SetDiamond(Diamonds);
  m_callback = std::move(callback);
  Open = Screen::Win;
  AnswerLater(Screen::Win, WinChoice);
}

void WinOrLoseMgr::OpenLose(std::function<void(int)> callback) {
  calls.add("OpenLose");
  m_callback = std::move(callback);
  Open = Screen::Lose;
  AnswerLater(Screen::Lose, LoseChoice);
}

void WinOrLoseMgr::Choose(int choice) {
  if (Open == Screen::None) return;
  // The handler runs while the screen is still up; one that opens a
  // screen again sees it taken off right after, as on the real screens.
  if (m_callback) {
    auto callback = m_callback;
    callback(choice);
  }
  Open = Screen::None;
}

void WinOrLoseMgr::AnswerLater(Screen screen, std::optional<int> choice) {
  if (!choice) return;
  std::weak_ptr<bool> alive = m_alive;
  core::Dispatcher::main().post([alive, screen, choice = *choice] {
    if (alive.expired()) return;
    WinOrLoseMgr& self = Instance();
    if (self.Open == screen) self.Choose(choice);
  });
}
