#pragma once
// The result screens at the end of a card: the win screen shows the stars
// of the result and those gained over the card's best and credits diamonds
// for them; the lose screen offers again, home or revive. The child's
// choice goes back to the caller as a number: 0 again, 1 home, 2 next
// (win), 3 revive (lose).
//
// A stand-in until the screens are built: it shows nothing and plays
// nothing, but OpenWin credits the diamonds through TopCmd::SetDiamond as
// the win screen does. It records each open in `calls`, and the test
// chooses: a choice set in WinChoice or LoseChoice answers one frame after
// the screen opens, or Choose() presses a button at any time.

#include <functional>
#include <memory>
#include <optional>

#include "framework/module/StandInCalls.h"
#include "framework/singleton/Singletion.h"

class WinOrLoseMgr : public Singletion<WinOrLoseMgr> {
 public:
  enum class Screen { None, Win, Lose };

  /// Stars of both scores; gained = now - last (at least 0); SetDiamond(floor(gained x Proportion)).
  void OpenWin(std::function<void(int)> callback, int CurScore, int LastScore, float Proportion);
  void OpenLose(std::function<void(int)> callback);   // the lose screen
  /// A button of the open screen: m_callback(choice), then the screen closes; nothing without one.
  void Choose(int choice);

  // As the test sets them up
  std::optional<int> WinChoice;                        // the win screen's answer, one frame after it opens
  std::optional<int> LoseChoice;                       // the lose screen's answer, one frame after it opens

  // What the calls left
  Screen Open = Screen::None;                          // the screen showing
  int Stars = 0;                                       // of the last win screen
  int Gained = 0;                                      // stars over the best, of the last win screen
  int Diamonds = 0;                                    // credited by the last win screen
  std::function<void(int)> m_callback;                 // kept until the next open
  StandInCalls calls{"WinOrLoseMgr"};

 private:
  void AnswerLater(Screen screen, std::optional<int> choice);
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // posted answers find the instance by it
};
