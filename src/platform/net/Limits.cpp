/*
 * Builds the limits of a transfer from the configuration: current() asks setting() for the values,
 * with the defaults of an untouched Limits as fallbacks, so a bad entry costs its own value and no
 * other, and cap() picks the body cap for a request's kind.
 */
#include "platform/net/Limits.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/core/Config.h"
#include "platform/core/Log.h"

namespace net {
namespace {

std::uint64_t setting(const char* env, const char* key, std::uint64_t fallback) {
  const std::string text = core::Config::text(env, key);
  if (text.empty()) return fallback;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "10s" ends before the text
  // does; "-5", " 5" and a number too large for 64 bits give an error. Zero is refused too, since
  // libcurl takes a zero low-speed limit as no limit.
  if (error != std::errc() || end != text.data() + text.size() || value == 0) {
    core::Log::error(std::string("[Net] ") + env + " is not a positive whole number: " + text);
    return fallback;
  }
  return value;
}

}  // namespace

Limits Limits::current() {
  Limits d;
  Limits l;
  l.connectTimeout = std::chrono::milliseconds(
      setting("GAME_NET_CONNECT_TIMEOUT_MS", "net_connect_timeout_ms", static_cast<std::uint64_t>(d.connectTimeout.count())));
  l.lowSpeedBytes = static_cast<long>(setting("GAME_NET_LOW_SPEED_BYTES", "net_low_speed_bytes", d.lowSpeedBytes));
  l.lowSpeedTime = std::chrono::seconds(
      setting("GAME_NET_LOW_SPEED_SECONDS", "net_low_speed_seconds", static_cast<std::uint64_t>(d.lowSpeedTime.count())));
  l.apiCap = setting("GAME_NET_CAP_API_BYTES", "net_cap_api_bytes", d.apiCap);
  l.textCap = setting("GAME_NET_CAP_TEXT_BYTES", "net_cap_text_bytes", d.textCap);
  l.pictureCap = setting("GAME_NET_CAP_PICTURE_BYTES", "net_cap_picture_bytes", d.pictureCap);
  l.packageCap = setting("GAME_NET_CAP_PACKAGE_BYTES", "net_cap_package_bytes", d.packageCap);
  return l;
}

std::size_t Limits::cap(BodyKind kind) const {
  switch (kind) {
    case BodyKind::Api: return apiCap;
    case BodyKind::Text: return textCap;
    case BodyKind::Picture: return pictureCap;
    case BodyKind::Package: return packageCap;
  }
  return apiCap;
}

}  // namespace net
