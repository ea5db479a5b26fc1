/*
 * Sends one recording to the recognition service in a single POST and reports the outcome through
 * a callback. The routine first waits in the base class for the access token, then puts the device
 * id and the token into the address, and once the reply is in it signals the end, keeps the clip
 * and reads the body. When nothing can be sent it still waits a frame, so the callback does not
 * run inside the call that asked. The PCM conversion stands apart: a caller applies it to a clip
 * to get the bytes to send.
 */
#include "speech/Asr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/loader/CachePath.h"
#include "framework/utils/JsonRecordReader.h"
#include "framework/utils/UtilsFile.h"
#include "platform/core/Log.h"
#include "speech/DeviceIdentifier.h"
#include "speech/TtsConfig.h"
#include "speech/WavUtility.h"

namespace Orn::BaiduAip::Speech {
namespace {

// Keeps the recording as 16-bit WAV at `url` below the persistent data folder.
void keepRecording(const engine::AudioClip* clip, const std::string& url) {
  if (!clip) return;
  // The path is checked before it is joined to the root, because one with parent-folder steps
  // could otherwise name a file outside it.
  if (std::string problem = Vesk::Loader::CachePath::Problem(url); !problem.empty()) {
    core::Log::error("[OrnBaiduAip]The recording is not kept at '" + url + "': " + problem);
    return;
  }
  Utils::PersistenceToLocal(WavUtility::FromAudioClip(*clip), Vesk::Loader::CachePath::Root() + "/" + url);
}

}  // namespace

Asr::Asr(std::string apiKey, std::string secretKey) : Base(std::move(apiKey), std::move(secretKey)) {}

std::string Asr::ServiceUrl() { return TtsConfig::RecognitionRoot() + "/server_api"; }

engine::Routine Asr::Recognize(std::vector<std::uint8_t> data, RecognizeCallback callback, std::string url,
                               std::shared_ptr<engine::AudioClip> audioClip) {
  // Holds a reference across every wait below, so the client outlives its request even when the
  // caller drops it.
  auto self = shared_from_this();
  // Runs before the callback on both ways out, so a callback that begins the next request finds
  // this one already marked as over.
  auto ended = [&] {
    if (recognizeEnded) recognizeEnded();
    core::Log::info("StopRecognize");
  };
  co_await PreAction();
  const std::string root = TtsConfig::RecognitionRoot();
  std::string error;
  // PreAction ends the same way whether the fetch worked or not, so the status decides. `error`
  // stays empty here because the reason is logged on the spot.
  if (tokenFetchStatus != TokenFetchStatus::Success) {
    core::Log::error("Token fetched failed, please check your APIKey and SecretKey");
  } else if (root.empty()) {
    error = "the recognition service is not configured";
  } else if (!IsHttps(root)) {
    error = "the recognition service is not an https address";
  } else {
    const std::string address =
        ServiceUrl() + "?lan=zh&cuid=" + QueryEscape(DeviceIdentifier::Get()) + "&token=" + QueryEscape(Token);
    net::HttpRequest request;
    request.method = "POST";
    request.url = address;
    request.headers = {{"Content-Type", "audio/pcm;rate=16000"}};
    request.body = std::string(data.begin(), data.end());
    request.timeout = RequestTimeout;
    auto transfer = net::HttpClient::instance().send(std::move(request));
    co_await transfer;
    const net::HttpResponse& reply = transfer->response();
    ended();
    error = ReplyError(reply);
    if (error.empty()) {
      core::Log::info("[OrnBaiduAip]" + reply.body);
      keepRecording(audioClip.get(), url);
      // Stays null when the body cannot be read; the callback then learns of the failure from the
      // null pointer, although the recording has been kept.
      std::shared_ptr<AsrResponse> response;
      try {
        response = std::make_shared<AsrResponse>(JsonRecordReader::FromText<AsrResponse>(reply.body));
      } catch (const ValueFormatError& e) {
        core::Log::error(std::string("[OrnBaiduAip]The recognition reply cannot be read: ") + e.what());
      }
      if (callback) callback(std::move(response), url);
    } else {
      if (callback) callback(nullptr, url);
      // A transport error may quote the request address, which carries the token, so the text is
      // masked before it is logged.
      core::Log::error("[OrnBaiduAip]" + Hidden(error, address));
    }
    co_return;
  }
  // Nothing was sent: the request ends all the same, on a later frame.
  if (!error.empty()) core::Log::error("[OrnBaiduAip]" + error);
  co_await engine::nextFrame();
  ended();
  if (callback) callback(nullptr, url);
}

std::vector<std::uint8_t> Asr::ConvertAudioClipToPCM16(const engine::AudioClip& clip) {
  const std::vector<float>& samples = clip.data();
  std::vector<std::uint8_t> out;
  out.reserve(samples.size() * 2);
  for (float sample : samples) {
    // NaN becomes silence, since std::clamp would let it through and its conversion to an integer
    // is undefined.
    double scaled = std::isnan(sample) ? 0.0 : static_cast<double>(sample) * 32767.0;
    scaled = std::clamp(scaled, -32768.0, 32767.0);   // out-of-range samples would not fit 16 bits
    const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));   // toward zero
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  return out;
}

}  // namespace Orn::BaiduAip::Speech
