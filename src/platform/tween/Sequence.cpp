// Sequences: tweens and callbacks placed on a time line of their own. The
// sequence is the only thing that steps its tweens (the runner leaves them
// alone once they are placed), so they share its pause, kill and delay.

#include <algorithm>
#include <utility>

#include "platform/tween/Runner.h"
#include "platform/tween/Tween.h"

namespace tween {

struct Sequence::Entry {
  double at = 0;                       // start on the sequence's time line
  TweenPtr tween;                      // or
  std::function<void()> callback;      // runs once when the time line reaches `at`
  double given = 0;                    // seconds the tween has been stepped so far
  bool reached = false;
};

Sequence::Sequence() : Tween(0) {}

std::shared_ptr<Sequence> sequence() {
  std::shared_ptr<Sequence> s(new Sequence());
  if (Runner* runner = Runner::instance()) runner->add(s);
  return s;
}

Sequence& Sequence::add(double atSeconds, TweenPtr tween, std::function<void()> callback) {
  auto entry = std::make_shared<Entry>();
  entry->at = std::max(0.0, atSeconds);
  double end = entry->at;
  if (tween) {
    tween->m_nested = true;   // the runner drops it from its list
    end += tween->m_delay + tween->m_duration;
    entry->tween = std::move(tween);
  }
  entry->callback = std::move(callback);
  m_entries.push_back(std::move(entry));
  m_duration = std::max(m_duration, end);
  return *this;
}

Sequence& Sequence::append(TweenPtr tween) { return add(m_duration, std::move(tween), nullptr); }

Sequence& Sequence::insert(double atSeconds, TweenPtr tween) { return add(atSeconds, std::move(tween), nullptr); }

Sequence& Sequence::appendInterval(double seconds) {
  m_duration += std::max(0.0, seconds);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
  return add(m_duration, nullptr, std::move(callback));
}

Sequence& Sequence::insertCallback(double atSeconds, std::function<void()> callback) {
  return add(atSeconds, nullptr, std::move(callback));
}

void Sequence::apply(float fraction, bool) {
  // The time line only runs forwards: an ease that overshoots and comes
  // back (OutBack) holds at the furthest point reached.
  m_reached = std::max(m_reached, std::min(m_duration, static_cast<double>(fraction) * m_duration));
  if (fraction >= 1.0f) m_reached = m_duration;
  // By index, each entry held while it runs: a callback may add entries or
  // kill this sequence.
  for (std::size_t i = 0; i < m_entries.size() && isActive(); ++i) {
    std::shared_ptr<Entry> e = m_entries[i];
    if (m_reached < e->at) continue;
    if (e->tween) {
      double span = e->tween->m_delay + e->tween->m_duration;
      double target = std::min(span, m_reached - e->at);
      if (!e->reached || target > e->given) {
        double delta = target - e->given;
        e->given = target;
        e->reached = true;
        e->tween->step(delta);
      }
    } else if (!e->reached) {
      e->reached = true;
      auto callback = std::move(e->callback);
      e->callback = nullptr;
      if (callback) callback();
    }
  }
}

void Sequence::onKilled() {
  for (const auto& e : m_entries) {
    if (e->tween) e->tween->kill();
    e->callback = nullptr;
  }
}

}  // namespace tween
