#pragma once
// The ability card's result: "测评弹窗" of package "ViewCom" over the whole
// screen on the top layer, one level badge each for the word, phrase and
// translation reading ("Perfect" above 80, "Great" above 60, else
// "NotBad"). The scores are the shares of right answers by game type (0 to
// 1); a game type the card did not play counts 0, and without scores (a
// lost card) every badge says "NotBad". "Freebtn" removes and disposes the
// popup, then calls back with 2 (back to the map, on to the next card).
//
// The popup object belongs to its component (UIObject::own); callers keep
// no reference.

#include <functional>
#include <optional>

#include "missions/GameTypeScores.h"
#include "platform/core/Object.h"
#include "platform/gui/EventListener.h"
#include "ui/ViewCom/UI_CePingDanChuang.h"

class TestLevelPopup : public core::Object {
 public:
  /// Shows the popup; null without the package.
  static TestLevelPopup* Show(std::function<void(int)> callback, const std::optional<GameTypeScores>& scores);

  core::WeakRef<ViewCom::UI_CePingDanChuang> UI_CePingDanChuang;   // until Freebtn disposes it
  std::function<void(int)> m_callback;

 private:
  TestLevelPopup() = default;
  void OnFreeClick(gui::EventContext&);
};
