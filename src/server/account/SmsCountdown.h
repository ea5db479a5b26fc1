#pragma once
// The minute an SMS code is good for, counted down on the game clock for
// the two code screens (the phone login's and the phone binding's). Each
// second the count text shows the seconds left; when it shows 0 the count
// stops there and the screen's page controller goes to "超时". start()
// replaces a running count, so a screen never has two. The timer belongs to
// the screen's window: once the window is disposed, or the countdown itself
// is gone, nothing ticks. The screens keep their own texts and logs; this
// only counts. The text and controller are members of the window's content
// and live as long as the window.

#include "framework/timers/Timer.h"
#include "platform/core/Object.h"
#include "platform/gui/Controller.h"
#include "platform/gui/UIElements.h"
#include "platform/gui/UIObject.h"

class SmsCountdown : public core::Object {
 public:
  static constexpr int kSeconds = 60;                      // how long a code is good for
  static constexpr const char* kWaitingPage = "等待验证码";  // while the count runs
  static constexpr const char* kTimedOutPage = "超时";       // once it has run out

  /// Counts for `owner`'s lifetime into `countText` and `pages` (either may be null).
  SmsCountdown(gui::UIObject* owner, gui::UIText* countText, gui::Controller* pages, int seconds = kSeconds);
  ~SmsCountdown() override;                                // stops a running count

  void showFull();                                         // the full length, shown; a running count goes on
  void start();                                            // page kWaitingPage, from the full length, a tick a second
  void stop();                                             // no more ticks; text and page stay as they are

  bool running() const { return m_timer && !m_timer->isDone(); }
  int left() const { return m_left; }                      // seconds left, as shown
  int length() const { return m_length; }                  // the full length in seconds

 private:
  void show();
  void tick();

  gui::UIObject* m_owner;
  gui::UIText* m_countText;
  gui::Controller* m_pages;
  int m_length;
  int m_left = 0;
  Timer::Ptr m_timer;
};
