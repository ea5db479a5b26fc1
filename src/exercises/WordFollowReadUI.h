#pragma once
// The word follow-read exercise's window, opened and closed by type; a
// stand-in until the exercise is built.

#include "framework/module/StandInWindow.h"

class WordFollowReadUI : public StandInWindow {};
