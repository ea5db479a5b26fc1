#pragma once
// The child's own page (module window); a stand-in until the page is built.

#include "framework/module/StandInWindow.h"

class MineUI : public StandInWindow {};
