#pragma once
// The untyped payload of bus events: an array of values whose layout is
// fixed per event name (see EventDefine.h). Read entries with
// std::any_cast<T>(args[i]).

#include <any>
#include <vector>

using ObjectArray = std::vector<std::any>;
