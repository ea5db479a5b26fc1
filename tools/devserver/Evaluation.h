#pragma once
// The speech-evaluation service: POST /v1/service/v1/ise, a form body
// ("audio" = Base64 of the recording, "text" = "[word] ..." or
// "[content] ...") signed in its headers. Like the real service it answers
// HTTP 200 with a JSON result code as text: "0" with the scored reply, or
//   10105  illegal access: unknown X-Appid, X-CurTime not a number or too
//          far from the server's clock, X-CheckSum not MD5(key + time + param),
//          or no app id and key configured
//   10106  invalid parameter: X-Param not Base64 of the expected JSON, or
//          the body without a readable "audio" and "text"
// The score is the configured rule's: a fixed number, or one from the
// recording's loudness (RMS of the 16-bit samples: -60 dBFS and below
// score 0, -10 dBFS and above 100, linear between). Every word of a
// sentence gets the sentence's score.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Options.h"
#include "Router.h"

namespace devserver::evaluation {

/// The answer to one evaluation request at the server's time `now`.
Reply evaluate(const Options& options, std::int64_t now, const Call& call);
/// The score of a recording (a RIFF/WAVE file of 16-bit PCM, or bare 16-bit little-endian samples) by loudness.
std::optional<double> loudnessScore(std::string_view audio);

}  // namespace devserver::evaluation
