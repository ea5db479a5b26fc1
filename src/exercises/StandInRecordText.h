#pragma once
// How the stand-ins write a content record into their recorded calls: its
// English text, a card its index in map order; "none" once the reference
// is empty.

#include <string>

#include "content/ContentRef.h"
#include "content/MapNode.h"

template <class Record>
std::string StandInRecordText(const ContentRef<Record>& record) {
  auto held = record.lock();
  return held ? held->en : std::string("none");
}

inline std::string StandInCardText(const ContentRef<MapNode>& card) {
  auto held = card.lock();
  return held ? std::to_string(held->index) : std::string("none");
}
