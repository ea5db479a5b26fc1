#pragma once
// The calendar clock: the current UTC time and the local time zone, for
// the date-times the game shows and for token expiries. By default the
// machine's clock and zone (through the C library, so TZ and daylight
// saving are honoured); tests pin the time and the zone, and the pins are
// undone with the other statics (core::Statics).
//
// Date-times have 100-nanosecond resolution and run from 0001-01-01 00:00
// to 9999-12-31 23:59:59.9999999, as the game's date-times do: the
// conversions clamp to that range, so no stamp can overflow them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <ratio>

namespace engine {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;   // 100 ns
using UtcTime = std::chrono::sys_time<Ticks>;
using LocalTime = std::chrono::local_time<Ticks>;   // a calendar date-time in the local zone

class WallClock {
 public:
  /// Local time minus UTC at a given instant: a zone's whole history.
  using ZoneRule = std::function<std::chrono::seconds(UtcTime)>;

  static constexpr LocalTime minDateTime{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};
  static constexpr LocalTime maxDateTime{std::chrono::local_days{std::chrono::year{10000} / 1 / 1} - Ticks{1}};

  static UtcTime now();                                  // the pinned time, else the machine's
  static LocalTime localNow();                           // toLocal(now())
  static std::chrono::seconds utcOffset(UtcTime at);     // local minus UTC at that instant
  static LocalTime toLocal(UtcTime time);                // with the offset in force at that instant
  static UtcTime toUtc(LocalTime time);                  // with the offset in force at that local time
  static void pinNow(UtcTime now);                       // now() stands still there until unpinned
  static void pinUtcOffset(std::chrono::seconds offset); // a zone that never changes its offset
  static void pinZone(ZoneRule rule);                    // a zone with changes (daylight saving)
  static void unpin();                                   // the machine's clock and zone again
};

}  // namespace engine
