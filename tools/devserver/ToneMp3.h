#pragma once
// The synthesis service's stand-in voice: a short sine tone encoded as
// MP3 with libmp3lame (16 kHz mono, as the speech service sends).

#include <string>

namespace devserver {

/// `seconds` of a `frequency` Hz tone at 16 kHz mono, faded in and out, as MP3 bytes; "" when lame fails.
std::string toneMp3(double seconds = 0.5, double frequency = 440);

}  // namespace devserver
