/*
 * Formats a local time with one fixed pattern, to the minute.
 */
#include "framework/utils/DataTimeExtension.h"

#include "platform/engine/DateFormat.h"

std::string DataTimeExtension::ToStringf(engine::LocalTime dateTime) {
  return engine::formatDateTime(dateTime, "yyyy-MM-dd  HH:mm");
}
