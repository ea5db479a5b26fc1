/*
 * Reads the probe settings as text at each call and turns an unusable one into a warning and an
 * empty optional.
 */
#include "server/net/PingSettings.h"

#include <charconv>

#include "platform/core/Config.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace PingSettings {

std::optional<std::string> Host(const char* who) {
  std::string host = core::Config::text(HostEnv, HostKey);
  if (host.empty()) {
    core::Log::warning(core::format("[{0}] no ping host set ({1} or \"{2}\"); not probing", who, HostEnv, HostKey));
    return std::nullopt;
  }
  return host;
}

std::optional<int> Port(const char* who) {
  const std::string text = core::Config::text(PortEnv, PortKey);
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be the number: "80a" stops early at the a, "70000" parses but is out of
  // range, and a value too big for int sets ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || port <= 0 || port > 65535) {
    core::Log::warning(core::format("[{0}] no usable ping port set ({1} or \"{2}\"); not probing", who, PortEnv, PortKey));
    return std::nullopt;
  }
  return port;
}

}  // namespace PingSettings
