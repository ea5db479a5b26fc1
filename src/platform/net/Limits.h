#pragma once
// The limits every transfer runs under, so that none can hang or grow
// without end: a connect time-out, a low-speed floor (a line that stays
// below it for its whole window is given up) and a cap on the reply body
// for each kind of content. Each is a setting (core::Config: environment
// variable, else a text key of the config file), read when a request is
// sent, so a test or a slow installation can change them.
//
//   GAME_NET_CONNECT_TIMEOUT_MS  net_connect_timeout_ms   10000
//   GAME_NET_LOW_SPEED_BYTES     net_low_speed_bytes      100 (bytes per second)
//   GAME_NET_LOW_SPEED_SECONDS   net_low_speed_seconds    10
//   GAME_NET_CAP_API_BYTES       net_cap_api_bytes        4 MB
//   GAME_NET_CAP_TEXT_BYTES      net_cap_text_bytes       64 MB
//   GAME_NET_CAP_PICTURE_BYTES   net_cap_picture_bytes    32 MB
//   GAME_NET_CAP_PACKAGE_BYTES   net_cap_package_bytes    1 GB
//
// A value that is not a positive whole number is logged and the default used.

#include <chrono>
#include <cstddef>

namespace net {

/// What a reply carries, which decides its cap.
enum class BodyKind { Api, Text, Picture, Package };

struct Limits {
  std::chrono::milliseconds connectTimeout{10000};
  long lowSpeedBytes = 100;                        // bytes per second
  std::chrono::seconds lowSpeedTime{10};
  std::size_t apiCap = std::size_t{4} << 20;
  std::size_t textCap = std::size_t{64} << 20;
  std::size_t pictureCap = std::size_t{32} << 20;
  std::size_t packageCap = std::size_t{1} << 30;

  static Limits current();                         // the settings as they are now
  std::size_t cap(BodyKind kind) const;            // the body cap of that kind
};

}  // namespace net
