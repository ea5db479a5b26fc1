#pragma once
// The result screens as a child meets them in tests: wait (stepping frames)
// until the win or lose screen is on the stage, then tap the button of a
// choice where it is drawn. A card's end runs the coin-to-diamond effect
// before the screen shows, so callers never know the frame it comes in.
//
//   ASSERT_TRUE(result_screens::pressWin(eng(), WinOrLoseChoice::Home));
//   ASSERT_TRUE(result_screens::pressLose(eng(), WinOrLoseChoice::Revive));


#include "exercises/WinOrLoseMgr.h"
#include "platform/engine/Engine.h"
#include "platform/gui/UIButton.h"
#include "platform/gui/UIRoot.h"
#include "ui/ViewCom/UI_lose.h"
#include "ui/ViewCom/UI_win.h"

namespace result_screens {

/// The win screen while it is on the stage, else nullptr (also before the manager exists).
inline ViewCom::UI_win* shownWin() {
  ViewCom::UI_win* ui = WinOrLoseMgr::Instance().uI_Win.get();
  return ui && !ui->isDisposed() && ui->onStage() ? ui : nullptr;
}

/// The lose screen while it is on the stage, else nullptr.
inline ViewCom::UI_lose* shownLose() {
  ViewCom::UI_lose* ui = WinOrLoseMgr::Instance().uI_Lose.get();
  return ui && !ui->isDisposed() && ui->onStage() ? ui : nullptr;
}

/// The win screen's button of `choice` (Again, Home, Next); nullptr for Revive or without the screen.
inline gui::UIButton* winButton(ViewCom::UI_win* ui, WinOrLoseChoice choice) {
  if (!ui) return nullptr;
  switch (choice) {
    case WinOrLoseChoice::Again: return ui->Agian;
    case WinOrLoseChoice::Home: return ui->Home;
    case WinOrLoseChoice::Next: return ui->NextTopic;
    case WinOrLoseChoice::Revive: return nullptr;
  }
  return nullptr;
}

/// The lose screen's button of `choice` (Again, Home, Revive); nullptr for Next or without the screen.
inline gui::UIButton* loseButton(ViewCom::UI_lose* ui, WinOrLoseChoice choice) {
  if (!ui) return nullptr;
  switch (choice) {
    case WinOrLoseChoice::Again: return ui->Agian;
    case WinOrLoseChoice::Home: return ui->Home;
    case WinOrLoseChoice::Revive: return ui->RebornBtn;
    case WinOrLoseChoice::Next: return nullptr;
  }
  return nullptr;
}

/// Taps `button` at its centre; true when the tap reached it (nothing lay over it).
inline bool tap(gui::UIButton* button) {
  return button && gui::UIRoot::inst().tapObject(*button) == button;
}

/// Steps frames (at most `maxFrames`) until the win screen shows, then taps the button of `choice`.
inline bool pressWin(engine::Engine& engine, WinOrLoseChoice choice, int maxFrames = 30 * 20) {
  if (!engine.runUntil([] { return shownWin() != nullptr; }, maxFrames)) return false;
  return tap(winButton(shownWin(), choice));
}

/// Steps frames (at most `maxFrames`) until the lose screen shows, then taps the button of `choice`.
inline bool pressLose(engine::Engine& engine, WinOrLoseChoice choice, int maxFrames = 30 * 20) {
  if (!engine.runUntil([] { return shownLose() != nullptr; }, maxFrames)) return false;
  return tap(loseButton(shownLose(), choice));
}

}  // namespace result_screens
