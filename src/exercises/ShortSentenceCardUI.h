#pragma once
// The short-sentence card exercise's window, opened and closed by type; a
// stand-in until the exercise is built.

#include "framework/module/StandInWindow.h"

class ShortSentenceCardUI : public StandInWindow {};
