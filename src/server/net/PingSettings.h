#pragma once
// Where the network probes go: the host NetStateMgr probes and the port of
// every probe, both settings with empty defaults (core::Config). Nothing is
// probed until they are set; an unset or unusable value is logged by the
// reader and answered as none.

#include <optional>
#include <string>

namespace PingSettings {

inline constexpr const char* HostEnv = "GAME_PING_HOST";
inline constexpr const char* HostKey = "pingHost";
inline constexpr const char* PortEnv = "GAME_PING_PORT";
inline constexpr const char* PortKey = "pingPort";

/// The host NetStateMgr probes; none (logged with `who`) when unset.
std::optional<std::string> Host(const char* who);
/// The probes' port (1..65535); none (logged with `who`) when unset or not a port.
std::optional<int> Port(const char* who);

}  // namespace PingSettings
