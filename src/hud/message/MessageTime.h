#pragma once
// The creation time of a message as the list and the detail show it. The
// server sends a date and time as text ("2024-03-05 14:07:00", or ISO 8601
// with "T", a fraction and a zone); it is shown in the device's general
// form, short date and long time ("2024/3/5 14:07:00"). A text that does
// not read as a date and time shows the earliest date-time there is,
// "0001/1/1 0:00:00".

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/WallClock.h"

namespace MessageTime {

/// The local date-time of the text: date "y-M-d" or "y/M/d" (four-digit year), optionally a time "H:mm[:ss[.f]]"
/// after "T" or blanks, and a zone "Z" or "+HH:MM" (converted to the local zone); none when it is anything else.
std::optional<engine::LocalTime> Parse(std::string_view text);

/// The shown form: "yyyy/M/d H:mm:ss" of Parse(text), or of the earliest date-time when it does not parse.
std::string Text(std::string_view text);

}  // namespace MessageTime
