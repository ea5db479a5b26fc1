#pragma once
// The magic-card scan module's window; a stand-in until the scanner is built.

#include "framework/module/StandInWindow.h"

class ScanCodeUI : public StandInWindow {};
