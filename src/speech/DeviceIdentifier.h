#pragma once
// The device's identifier sent to the speech services (their "cuid"). It
// is derived from the machine's id (/etc/machine-id) through a one-way,
// app-specific hash, so that the raw machine id never leaves the machine
// and other apps cannot link it to ours; a machine without one gets a
// random id for the run. Stable within a process; safe on any thread.

#include <string>

class DeviceIdentifier {
 public:
  /// 32 lower-case hexadecimal digits.
  static std::string Get();
};
