#pragma once
// The user-information input screen (module window) that asks a new child
// for a name; a stand-in until the login module is built, which replaces it.

#include "framework/module/StandInWindow.h"

class InputUerInfoUI : public StandInWindow {};
