#pragma once
// The settings module's window; a stand-in until the settings page is built.

#include "framework/module/StandInWindow.h"

class SettingUI : public StandInWindow {};
