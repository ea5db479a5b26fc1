#pragma once
// The result screens at the end of a card: the win screen ("win" of
// ViewCom) shows the stars of the result, "+n" for the stars gained over
// the card's best, and credits diamonds for them; the lose screen ("lose")
// offers again, home or revive. Whatever the child presses goes back to
// the caller as a WinOrLoseChoice number; the caller decides what follows.
//
// Both screens are made once, on first use, and kept off the layers
// between results; each open puts one on the `ui` layer (nothing when it
// is already on one). A press first calls the handler and only then takes
// both screens off their layers, so a handler that opens a screen again
// finds it gone right after. The handler stays after a press; the next
// open replaces it.
//
// Without the package there is no screen to show: the diamonds are still
// credited, an error is logged and no choice will come. A screen disposed
// with its layer is made again at the next open. Main thread only.

#include <functional>

#include "framework/singleton/Singletion.h"
#include "platform/core/Object.h"

namespace gui {
class UIButton;
}  // namespace gui

namespace ViewCom {
class UI_win;
class UI_lose;
}  // namespace ViewCom

/// What the child chose on a result screen, as handed to the handler.
enum class WinOrLoseChoice { Again = 0, Home = 1, Next = 2, Revive = 3 };

class WinOrLoseMgr : public Singletion<WinOrLoseMgr>, public core::Object {
 public:
  WinOrLoseMgr();                                      // makes both screens (off the layers) and hooks their buttons

  /// The win screen: Xing = stars(CurScore), DiamondNum "+gained", SetDiamond(floor(gained x Proportion)).
  void OpenWin(std::function<void(int)> callback, int CurScore, int LastScore, float Proportion);
  void OpenLose(std::function<void(int)> callback);   // the lose screen

  core::WeakRef<ViewCom::UI_win> uI_Win;               // the win screen, made once
  core::WeakRef<ViewCom::UI_lose> uI_Lose;             // the lose screen, made once
  std::function<void(int)> m_callback;                 // the choice handler, kept until the next open

 private:
  ViewCom::UI_win* WinScreen();                        // the live win screen, made (and hooked) when there is none
  ViewCom::UI_lose* LoseScreen();                      // the same for the lose screen
  void HookButton(gui::UIButton* button, WinOrLoseChoice choice);   // a press hands the choice to OnChoice
  void OnChoice(WinOrLoseChoice choice);               // the handler, then both screens off their layers
};
