#pragma once
// The untyped payload of bus events: an array of values whose layout is
// fixed per event name (see EventDefine.h). Read entries with EventArg<T>
// (EventArgs.h), which gives none for a missing entry or another kind.

#include <any>
#include <vector>

using ObjectArray = std::vector<std::any>;
