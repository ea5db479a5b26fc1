/*
 * Turns a server's date text into local time and prints it in one fixed format. Parse walks the
 * text once with a shared position: date, optional time, optional zone. Any part that does not fit
 * makes the whole text unreadable, and Text then prints the minimum date instead.
 */
#include "hud/message/MessageTime.h"

#include <cctype>
#include <chrono>

#include "platform/engine/DateFormat.h"

namespace MessageTime {

namespace {

/// Reads the digits at `pos` (at least `min`, at most `max`) as a number.
bool digits(std::string_view s, std::size_t& pos, int min, int max, int& value) {
  // Stops after max digits, so the value cannot overflow an int for the widths used here. pos
  // moves even when too few digits are found; Parse gives up at once in that case.
  int n = 0;
  value = 0;
  while (pos < s.size() && n < max && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++n;
  }
  return n >= min;
}

bool take(std::string_view s, std::size_t& pos, char c) {
  if (pos < s.size() && s[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

void blanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

}  // namespace

std::optional<engine::LocalTime> Parse(std::string_view s) {
  using namespace std::chrono;
  std::size_t pos = 0;
  blanks(s, pos);
  int y = 0, mo = 0, d = 0;
  if (!digits(s, pos, 4, 4, y)) return std::nullopt;
  if (pos >= s.size() || (s[pos] != '-' && s[pos] != '/')) return std::nullopt;
  // The second separator has to equal the first: "2024-1/5" is refused.
  const char sep = s[pos++];
  if (!digits(s, pos, 1, 2, mo) || !take(s, pos, sep) || !digits(s, pos, 1, 2, d)) return std::nullopt;
  // ok() checks the real calendar, so 2023-02-29 is refused while 2024-02-29 passes.
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (y < 1 || !date.ok()) return std::nullopt;

  engine::Ticks time{0};
  const std::size_t beforeTime = pos;
  // A 'T' demands a time after it, but blanks do so only when more text follows; "2024-01-05 " is
  // a plain date at midnight.
  if (take(s, pos, 'T') || (blanks(s, pos), pos > beforeTime && pos < s.size())) {
    int h = 0, mi = 0, sec = 0;
    if (!digits(s, pos, 1, 2, h) || !take(s, pos, ':') || !digits(s, pos, 2, 2, mi)) return std::nullopt;
    if (take(s, pos, ':')) {
      if (!digits(s, pos, 2, 2, sec)) return std::nullopt;
      if (take(s, pos, '.')) {
        int fraction = 0;
        const std::size_t start = pos;
        if (!digits(s, pos, 1, 7, fraction)) return std::nullopt;
        // Scales the fraction to seven digits, the unit of Ticks here: ".25" reads as 25 and
        // becomes 2500000.
        for (std::size_t n = pos - start; n < 7; ++n) fraction *= 10;
        time += engine::Ticks{fraction};
      }
    }
    if (h > 23 || mi > 59 || sec > 59) return std::nullopt;
    time += hours{h} + minutes{mi} + seconds{sec};
  }
  const engine::LocalTime local = local_days{date} + time;

  std::optional<seconds> offset;
  if (take(s, pos, 'Z')) {
    offset = seconds{0};
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    const int sign = s[pos++] == '-' ? -1 : 1;
    int oh = 0, om = 0;
    if (!digits(s, pos, 2, 2, oh)) return std::nullopt;
    // The colon is optional, so "+08:00" and "+0800" mean the same.
    take(s, pos, ':');
    if (!digits(s, pos, 2, 2, om) || oh > 14 || om > 59) return std::nullopt;
    offset = sign * (hours{oh} + minutes{om});
  }
  blanks(s, pos);
  if (pos != s.size()) return std::nullopt;
  // Text without a zone is taken as local time already and is not shifted.
  if (!offset) return local;
  // The offset is subtracted to reach UTC: 10:00+08:00 is 02:00 UTC, which is then turned into
  // local time.
  const engine::UtcTime utc{local.time_since_epoch() - *offset};
  return engine::WallClock::toLocal(utc);
}

std::string Text(std::string_view text) {
  return engine::formatDateTime(Parse(text).value_or(engine::WallClock::minDateTime), "yyyy/M/d H:mm:ss");
}

}  // namespace MessageTime
