#pragma once
// The word card topic (fill in the blank) exercise's window, opened and closed by type; a
// stand-in until the exercise is built.

#include "framework/module/StandInWindow.h"

class WordCardTopicUI : public StandInWindow {};
