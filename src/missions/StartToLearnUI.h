#pragma once
// The unit-list module's window (the grade's cards as a list); a stand-in
// until the unit list is built. Nothing opens it; the screens that return
// to the course map close it.

#include "framework/module/StandInWindow.h"

class StartToLearnUI : public StandInWindow {};
