#pragma once
// Asr: the speech recognition client. Recognize() sends 16 kHz 16-bit mono
// PCM to the recognition service (TtsConfig::RecognitionRoot() +
// "/server_api") and hands the callback the service's reply and the
// recording's path, once, on the main thread, on a later frame:
//
//   auto asr = std::make_shared<Asr>(TtsConfig::ApiKey(), TtsConfig::SecretKey());
//   host.startRoutine(asr->Recognize(Asr::ConvertAudioClipToPCM16(*clip), onText, "recording/a.wav", clip));
//
// Outcomes:
//   a reply (status below 400)        logged; the clip kept as 16-bit WAV at the path (below the
//                                     persistent data folder); callback(reply read as AsrResponse, url),
//                                     or callback(nullptr, url) when the body cannot be read
//   no reply, an HTTP error status,
//   not configured                    callback(nullptr, url); the reason logged
//   the token fetch failed            the error line; callback(nullptr, url)
// Every way out runs recognizeEnded (the hub clears its recording flag
// there) and logs "StopRecognize". A path that would lead out of the
// persistent data folder is refused: nothing is written, the reply still
// reaches the callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "speech/AipBase.h"
#include "speech/BaiduAipResponses.h"

namespace Orn::BaiduAip::Speech {

class Asr : public Base {
 public:
  using RecognizeCallback = std::function<void(std::shared_ptr<AsrResponse>, std::string url)>;

  Asr(std::string apiKey, std::string secretKey);

  /// TtsConfig::RecognitionRoot() + "/server_api".
  static std::string ServiceUrl();

  /// Recognises the PCM bytes (a routine); keeps `audioClip` (may be none) at `url` once a reply arrived.
  engine::Routine Recognize(std::vector<std::uint8_t> data, RecognizeCallback callback, std::string url,
                            std::shared_ptr<engine::AudioClip> audioClip);

  /// Every sample of every channel, interleaved, x 32767 cut toward zero, as 16-bit little-endian PCM (clamped).
  static std::vector<std::uint8_t> ConvertAudioClipToPCM16(const engine::AudioClip& clip);

  std::function<void()> recognizeEnded;   // runs when a request is over, before its callback
};

}  // namespace Orn::BaiduAip::Speech
