#pragma once
// Utils: the game's shared helper functions, one namespace reopened per
// topic so that callers write Utils::Name(...) whatever the topic.

#include "framework/utils/UtilsDate.h"
#include "framework/utils/UtilsFile.h"
#include "framework/utils/UtilsGeometry.h"
#include "framework/utils/UtilsText.h"
#include "framework/utils/UtilsValues.h"
#include "framework/utils/UtilsWorldUI.h"
