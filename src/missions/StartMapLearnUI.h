#pragma once
// The course-map module's window, opened when the child starts learning;
// a stand-in until the course-map module is built.

#include "framework/module/StandInWindow.h"

class StartMapLearnUI : public StandInWindow {};
