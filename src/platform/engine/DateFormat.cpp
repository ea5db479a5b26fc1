/*
 * Splits a tick count since the epoch into calendar and clock fields, then walks the format string
 * once and appends to a single output string. Both public overloads hand their bare
 * time_since_epoch() to the same code, so no zone conversion happens here. Quotes, backslash and %
 * are dealt with before letters are grouped into runs. A format that cannot be honoured throws, so
 * the caller never gets partial text.
 */
#include "platform/engine/DateFormat.h"

#include <stdexcept>

namespace engine {
namespace {

using namespace std::chrono;

struct Fields {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
  std::int64_t ticks;   // within the second
};

Fields split(Ticks sinceEpoch) {
  // floor rounds towards the past, so the rest of the day is never negative. One tick before the
  // epoch gives day -1 and the last tick of that day; truncation would give day 0 and a negative
  // clock.
  const auto day = floor<days>(sinceEpoch);
  const year_month_day date{sys_days{day}};
  const Ticks rest = sinceEpoch - day;
  const hh_mm_ss<Ticks> clock{rest};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count()),
          clock.subseconds().count()};
}

void appendPadded(std::string& out, std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // The sign goes ahead of the padding and does not count towards the width: -5 at width 4 becomes
  // -0005.
  if (value < 0) out += '-';
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

[[noreturn]] void unsupported(std::string_view format, char letter) {
  throw std::invalid_argument("date format \"" + std::string(format) + "\": specifier '" + letter +
                              "' is not supported");
}

std::string format(Ticks sinceEpoch, std::string_view format) {
  const Fields f = split(sinceEpoch);
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      // Only the same kind of quote closes the text, so the other kind can stand inside it.
      const std::size_t end = format.find(c, i + 1);
      if (end == std::string_view::npos) throw std::invalid_argument("date format: unterminated quote");
      out.append(format.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= format.size()) throw std::invalid_argument("date format: \\ at the end");
      out += format[i + 1];
      i += 2;
      continue;
    }
    if (c == '%') {   // marks a lone specifier, as in "%d"
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    const std::size_t upTo2 = run < 2 ? run : 2;
    switch (c) {
      case 'y':
        // The year 2005 gives 5 for y and 05 for yy.
        if (run <= 2) appendPadded(out, f.year % 100, run);
        else appendPadded(out, f.year, run);
        break;
      case 'M':
        if (run > 2) unsupported(format, c);
        appendPadded(out, f.month, run);
        break;
      case 'd':
        if (run > 2) unsupported(format, c);
        appendPadded(out, f.day, run);
        break;
      case 'H': appendPadded(out, f.hour, upTo2); break;
      case 'h': appendPadded(out, f.hour % 12 == 0 ? 12 : f.hour % 12, upTo2); break;
      case 'm': appendPadded(out, f.minute, upTo2); break;
      case 's': appendPadded(out, f.second, upTo2); break;
      case 'f': {
        if (run > 7) throw std::invalid_argument("date format: more than seven f");
        // Drops the digits not asked for: 50000 ticks with fff is divided by 10000, and the
        // resulting 5 is padded to 005.
        std::int64_t scale = 1;
        for (std::size_t k = run; k < 7; ++k) scale *= 10;
        appendPadded(out, f.ticks / scale, run);
        break;
      }
      // unsupported() never returns, so this cannot fall through to the default.
      case 'F': case 't': case 'z': case 'K': case 'g': unsupported(format, c);
      default: out.append(run, c);
    }
    i += run;
  }
  return out;
}

}  // namespace

std::string formatDateTime(LocalTime time, std::string_view fmt) { return format(time.time_since_epoch(), fmt); }
std::string formatDateTime(UtcTime time, std::string_view fmt) { return format(time.time_since_epoch(), fmt); }

}  // namespace engine
