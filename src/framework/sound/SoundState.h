#pragma once
// Where the background music stands: playing, stopped or paused through
// SoundMgr's operations.

enum class SoundState { Play = 0, Stop = 1, Puase = 2 };
