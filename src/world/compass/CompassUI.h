#pragma once
// The prize wheel's window, opened and closed by type; a stand-in until the
// prize wheel is built.

#include "framework/module/StandInWindow.h"

class CompassUI : public StandInWindow {};
