#pragma once
// The task module's model: nothing to keep (declared with its group).

#include "hud/task/TaskProxy.h"
