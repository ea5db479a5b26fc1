#pragma once
// The short date-time text of lists and records: "2024-03-05  14:07"
// (four-digit year, two spaces before the 24-hour time).

#include <string>

#include "platform/engine/WallClock.h"

class DataTimeExtension {
 public:
  static std::string ToStringf(engine::LocalTime dateTime);
};
