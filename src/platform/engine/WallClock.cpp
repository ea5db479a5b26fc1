#include "platform/engine/WallClock.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/core/Statics.h"

namespace engine {
namespace {

using std::chrono::seconds;

std::mutex g_mutex;
std::optional<UtcTime> g_pinnedNow;
WallClock::ZoneRule g_pinnedZone;
bool g_resetRegistered = false;

// Offsets beyond a day are no zone's; bounding them keeps the clamped
// arithmetic below far from the limits of the tick count.
constexpr seconds kMaxOffset = std::chrono::hours(24);

seconds machineOffset(UtcTime at) {
  static std::once_flag zoneRead;
  std::call_once(zoneRead, [] { ::tzset(); });
  const std::time_t t = static_cast<std::time_t>(std::chrono::floor<seconds>(at).time_since_epoch().count());
  std::tm fields{};
  if (!::localtime_r(&t, &fields)) return seconds(0);
  return seconds(fields.tm_gmtoff);
}

LocalTime clampLocal(LocalTime t) { return std::clamp(t, WallClock::minDateTime, WallClock::maxDateTime); }

UtcTime clampUtc(UtcTime t) {
  return std::clamp(t, UtcTime(WallClock::minDateTime.time_since_epoch()),
                    UtcTime(WallClock::maxDateTime.time_since_epoch()));
}

void registerReset() {
  core::registerResetOnce(g_resetRegistered, [] {
    std::lock_guard lock(g_mutex);
    g_pinnedNow.reset();
    g_pinnedZone = nullptr;
  });
}

}  // namespace

UtcTime WallClock::now() {
  {
    std::lock_guard lock(g_mutex);
    if (g_pinnedNow) return *g_pinnedNow;
  }
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

LocalTime WallClock::localNow() { return toLocal(now()); }

seconds WallClock::utcOffset(UtcTime at) {
  ZoneRule rule;
  {
    std::lock_guard lock(g_mutex);
    rule = g_pinnedZone;
  }
  const seconds offset = rule ? rule(at) : machineOffset(at);
  return std::clamp(offset, -kMaxOffset, kMaxOffset);
}

LocalTime WallClock::toLocal(UtcTime time) {
  const UtcTime t = clampUtc(time);
  return clampLocal(LocalTime(t.time_since_epoch() + utcOffset(t)));
}

UtcTime WallClock::toUtc(LocalTime time) {
  // The offset is a function of the UTC instant, which is what is sought:
  // guess with the local time read as UTC, then correct once with the
  // offset at the guess (enough for any zone whose changes are hours apart).
  const LocalTime t = clampLocal(time);
  const seconds guess = utcOffset(UtcTime(t.time_since_epoch()));
  const UtcTime first(t.time_since_epoch() - guess);
  const seconds actual = utcOffset(first);
  return actual == guess ? first : UtcTime(t.time_since_epoch() - actual);
}

void WallClock::pinNow(UtcTime now) {
  registerReset();
  std::lock_guard lock(g_mutex);
  g_pinnedNow = now;
}

void WallClock::pinUtcOffset(seconds offset) {
  pinZone([offset](UtcTime) { return offset; });
}

void WallClock::pinZone(ZoneRule rule) {
  registerReset();
  std::lock_guard lock(g_mutex);
  g_pinnedZone = std::move(rule);
}

void WallClock::unpin() {
  std::lock_guard lock(g_mutex);
  g_pinnedNow.reset();
  g_pinnedZone = nullptr;
}

}  // namespace engine
