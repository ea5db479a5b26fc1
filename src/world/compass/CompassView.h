#pragma once
// The prize wheel's logic: asks the server for the wheel's awards, lays
// them on the sectors, and on Start draws a sector by the awards' weights,
// turns the wheel onto it, credits a diamond award and shows the prize a
// second later. The spins used are the card's score, uploaded as each spin
// starts; so a spin's award is owed from its start and is credited exactly
// once: when the wheel stops, or as the window goes if the child leaves
// first. One spin at a time: Start stays untouchable from the press until
// the prize shows (or the wheel stops on an empty sector).

#include <optional>
#include <string>
#include <vector>

#include "framework/timers/Timer.h"
#include "platform/gui/EventListener.h"
#include "platform/gui/UITween.h"
#include "world/compass/CompassProxy.h"

class CompassUI;

class CompassView : public ProxyView<CompassProxy> {
 public:
  explicit CompassView(CompassUI* view);               // binds the buttons and the back key, asks for the awards

  CompassUI* m_view;                                   // the window, which owns this view
  int Aim = -1;                                        // the sector of the last spin
  int weight = 0;                                      // the sum of the sectors' weights
  std::vector<int> weights;                            // cumulative weights, one per laid sector

  static constexpr const char* Music = "Effects/钻石轮盘";

  void update() override;                              // counters, spins left, whether Start is touchable
  void destroy() override;                             // ends the spin (paying its award), the back key, the music
  void GetGiftAll(const std::string& tid);             // the wheel request for tid read as a number
  void Start();                                        // one spin, when one is allowed
  static void Leave();                                 // closes and disposes the wheel, reloads the map's progress

  bool spinning() const { return m_busy; }             // from a press until its prize shows
  gui::UITween* turning() const { return m_tween.get(); }   // the turn under way, or null

 private:
  void OnGift(const Vesk::API::GetTurntableResponse& reply);
  void OnGiftFailed(int code, const std::string& msg);
  void LaySectors();                                   // the sectors' looks, weight and weights
  void TurnTo(int sector);
  void Stop();                                         // the end of the turn
  void ShowPrize(const Vesk::API::TurntableAwardVo& award);
  void PayOwed();                                      // credits the owed diamonds, once
  void Lights(bool on);
  void HidePopup();
  void Close() { Leave(); }
  void OnHidePopupClick(gui::EventContext&) { HidePopup(); }
  void OnBackClick(gui::EventContext&) { Leave(); }
  void OnStartClick(gui::EventContext&) { Start(); }

  core::WeakRef<gui::UITween> m_tween;                 // the turn under way
  Timer::Ptr m_prizeTimer;                             // the second before the prize shows; ends with the window
  std::optional<int> m_owed;                           // diamonds of the spin under way, until credited
  bool m_busy = false;
  bool m_fallbackAsked = false;                        // the fallback wheel is asked for once per opening
  bool m_destroyed = false;
};
