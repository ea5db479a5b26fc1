#include "server/account/SmsCountdown.h"

#include <string>

SmsCountdown::SmsCountdown(gui::UIObject* owner, gui::UIText* countText, gui::Controller* pages, int seconds)
    : m_owner(owner), m_countText(countText), m_pages(pages), m_length(seconds) {}

SmsCountdown::~SmsCountdown() { stop(); }

void SmsCountdown::showFull() {
  m_left = m_length;
  show();
}

void SmsCountdown::start() {
  stop();
  if (m_pages) m_pages->setSelectedPage(kWaitingPage);
  showFull();
  core::WeakRef<SmsCountdown> self(this);
  // Tied to the window as well: a screen disposed mid-count stops it at once,
  // before the view holding this countdown is freed at the end of the frame.
  m_timer = Timer::Register(
      1.0f,
      [self] {
        if (SmsCountdown* countdown = self.get()) countdown->tick();
      },
      m_owner, true);
}

void SmsCountdown::stop() {
  Timer::Cancel(m_timer);
  m_timer.reset();
}

void SmsCountdown::show() {
  if (m_countText) m_countText->setText(std::to_string(m_left));
}

void SmsCountdown::tick() {
  m_left = m_left > 0 ? m_left - 1 : 0;
  show();
  if (m_left > 0) return;
  stop();
  if (m_pages) m_pages->setSelectedPage(kTimedOutPage);
}
