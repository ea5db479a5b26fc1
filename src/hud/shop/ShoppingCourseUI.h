#pragma once
// The course shop module's window; a stand-in until the shop is built.

#include "framework/module/StandInWindow.h"

class ShoppingCourseUI : public StandInWindow {};
