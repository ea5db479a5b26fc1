#pragma once
// The voice-replay map module's window; a stand-in until the voice-replay
// module is built.

#include "framework/module/StandInWindow.h"

class MapVoiceReplayUI : public StandInWindow {};
