#pragma once
// How the exercise stand-ins write a content record into their recorded
// calls: its English text, or "none" once the reference is empty.

#include <string>

#include "content/ContentRef.h"

template <class Record>
std::string StandInRecordText(const ContentRef<Record>& record) {
  auto held = record.lock();
  return held ? held->en : std::string("none");
}
