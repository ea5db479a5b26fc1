#pragma once
// The portrait page (module window); a stand-in until the portrait chooser
// is built.

#include "framework/module/StandInWindow.h"

class ImageUI : public StandInWindow {};
