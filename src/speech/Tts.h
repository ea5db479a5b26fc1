#pragma once
// Tts: the speech synthesis client. Synthesis() speaks a text through the
// synthesis service (TtsConfig::SynthesisRoot() + "/text2audio") and hands
// the callback the decoded speech, once, on the main thread:
//
//   auto tts = Tts::Create(hub, TtsConfig::ApiKey(), TtsConfig::SecretKey());   // fetches the token now
//   hub.startRoutine(tts->Synthesis("Hello", onSpoken, Tts::Pronouncer::Duyaya, 5, 5, 5));
//
// Outcomes (the callback's argument; never inside the call that started it):
//   the token fetch failed (or never could
//   start: token service or keys not set)       err_no -1, err_msg "Token was fetched failed. ..."
//   the synthesis service not set or not https,
//   no reply (refused, 10 s time-out, TLS),
//   an HTTP error status                        none (nullptr); the reason logged
//   an audio reply (MP3) that decodes           err_no 0, clip = the speech
//   an audio reply that does not decode         err_no -1, err_msg why
//   any other reply (the service's JSON error)  the reply read as TtsResponse, logged as an error;
//                                               err_no -1 when it cannot be read or claims success
// So Success() always comes with a clip. The text goes into the address
// percent-encoded as a whole, so no character of it can add or change a
// parameter; the logged address leaves the token's value out.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "speech/AipBase.h"
#include "speech/BaiduAipResponses.h"

namespace Orn::BaiduAip::Speech {

class Tts : public Base {
 public:
  /// The voice, sent as its number.
  enum class Pronouncer { Female = 0, Male = 1, Duxiaoyao = 3, Duyaya = 4, Du106 = 111 };
  using SynthesisCallback = std::function<void(std::shared_ptr<TtsResponse>)>;

  static constexpr int MaxSpeed = 9;
  static constexpr int MaxPitch = 9;
  static constexpr int MaxVolume = 15;

  Tts(std::string apiKey, std::string secretKey);

  /// A client whose one token fetch starts now, as a routine on `host`.
  static std::shared_ptr<Tts> Create(engine::Component& host, std::string apiKey, std::string secretKey);

  /// TtsConfig::SynthesisRoot() + "/text2audio".
  static std::string ServiceUrl();

  /// Synthesises `text` (a routine); speed and pit are limited to 0..9, vol to 0..15.
  engine::Routine Synthesis(std::string text, SynthesisCallback callback, Pronouncer per, int speed, int pit,
                            int vol);
};

}  // namespace Orn::BaiduAip::Speech
