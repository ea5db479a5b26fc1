#pragma once
// The role-play card exercise's window, opened and closed by type; a
// stand-in until the exercise is built.

#include "framework/module/StandInWindow.h"

class RolePlayUI : public StandInWindow {};
