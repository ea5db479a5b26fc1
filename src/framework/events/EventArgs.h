#pragma once
// Typed reads of a bus payload's entries. A listener asks for what the
// layout in EventDefine.h promises and gets none for anything else: a
// payload too short, an empty entry, or a value of another kind. Kinds are
// never converted (an int is no float, a double no float), so a raiser
// that strays from the layout is read as having sent nothing rather than
// as having sent a wrong value.
//
//   if (auto first = EventArg<bool>(args, 0)) start(*first);

#include <any>
#include <cstddef>
#include <optional>

#include "framework/events/ObjectArray.h"

/// Entry `index` of `args` as a T; none when it is missing or holds another kind.
template <class T>
std::optional<T> EventArg(const ObjectArray& args, std::size_t index) {
  if (index >= args.size()) return std::nullopt;
  if (const T* value = std::any_cast<T>(&args[index])) return *value;
  return std::nullopt;
}
