#pragma once
// The ranking module's window; a stand-in until the ranking is built.

#include "framework/module/StandInWindow.h"

class RankUI : public StandInWindow {};
