/*
 * Runs one speech request as a coroutine, from the token through the HTTP reply to a decoded clip
 * or an error. Create starts the token fetch, and Synthesis awaits PreAction before it looks at
 * the token's status, then checks the service address, sends the request and sorts the reply by
 * its content type. Each early exit calls the callback, when one is set, before it ends the
 * routine.
 */
#include "speech/Tts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <utility>

#include "framework/utils/JsonRecordReader.h"
#include "platform/core/Log.h"
#include "platform/engine/AudioDecoder.h"
#include "speech/DeviceIdentifier.h"
#include "speech/TtsConfig.h"

namespace Orn::BaiduAip::Speech {
namespace {

const std::string kTokenFailed = "Token was fetched failed. Please check your APIKey and SecretKey";

std::shared_ptr<TtsResponse> failure(std::string message) {
  auto response = std::make_shared<TtsResponse>();
  response->err_no = -1;
  response->err_msg = std::move(message);
  return response;
}

// The type is taken by value so that it can be lowered in place; "Audio/MP3" therefore matches
// too. The unsigned char parameter matters because tolower is undefined for negative values.
bool isAudio(std::string type) {
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type.find("audio") != std::string::npos;
}

}  // namespace

Tts::Tts(std::string apiKey, std::string secretKey) : Base(std::move(apiKey), std::move(secretKey)) {}

std::shared_ptr<Tts> Tts::Create(engine::Component& host, std::string apiKey, std::string secretKey) {
  auto tts = std::make_shared<Tts>(std::move(apiKey), std::move(secretKey));
  host.startRoutine(tts->GetAccessToken());
  return tts;
}

std::string Tts::ServiceUrl() { return TtsConfig::SynthesisRoot() + "/text2audio"; }

engine::Routine Tts::Synthesis(std::string text, SynthesisCallback callback, Pronouncer per, int speed, int pit,
                               int vol) {
  // The coroutine frame holds this pointer, so the client outlives every suspension even if the
  // caller drops its own. It needs an object already owned by a shared_ptr, as Create makes it;
  // otherwise shared_from_this throws.
  auto self = shared_from_this();
  co_await PreAction();
  if (tokenFetchStatus != TokenFetchStatus::Success) {
    core::Log::error(kTokenFailed);
    co_await engine::nextFrame();   // a token that failed earlier leaves nothing to wait for
    if (callback) callback(failure(kTokenFailed));
    co_return;
  }

  const std::string root = TtsConfig::SynthesisRoot();
  // The text and the token both travel in the address, so a root that is not https is refused
  // before either is sent.
  if (root.empty() || !IsHttps(root)) {
    core::Log::error(root.empty() ? "[OrnBaiduAip]the synthesis service is not configured"
                                  : "[OrnBaiduAip]the synthesis service is not an https address");
    // Without this wait the callback could run before the caller's startRoutine has returned.
    co_await engine::nextFrame();
    if (callback) callback(nullptr);
    co_return;
  }

  // The logged form of the address leaves the token's value out.
  const std::string head = ServiceUrl() + "?tex=" + QueryEscape(text) + "&tok=";
  // Settings out of range are clamped, not refused: a speed of 12 is sent as 9 and a volume of -1
  // as 0.
  const std::string tail = "&cuid=" + QueryEscape(DeviceIdentifier::Get()) + "&ctp=1&lan=zh" +
                           "&spd=" + std::to_string(std::clamp(speed, 0, MaxSpeed)) +
                           "&pit=" + std::to_string(std::clamp(pit, 0, MaxPitch)) +
                           "&vol=" + std::to_string(std::clamp(vol, 0, MaxVolume)) +
                           "&per=" + std::to_string(static_cast<int>(per));
  const std::string address = head + QueryEscape(Token) + tail;
  core::Log::info("[OrnBaiduAip]" + head + tail);

  net::HttpRequest request;
  request.url = address;
  request.timeout = RequestTimeout;
  auto transfer = net::HttpClient::instance().send(std::move(request));
  co_await transfer;
  const net::HttpResponse& reply = transfer->response();

  if (std::string error = ReplyError(reply); !error.empty()) {
    core::Log::error("[OrnBaiduAip]" + Hidden(error, address));
    if (callback) callback(nullptr);
    co_return;
  }

  const std::string type = reply.header("Content-Type");
  core::Log::info("[OrnBaiduAip]response type: " + type + "  text:" + text);
  std::shared_ptr<TtsResponse> response;
  // A reply that passed ReplyError can still carry a service error as text, so the content type
  // decides how the body is read.
  if (isAudio(type)) {
    // The span only views the reply's body, which must stay in place until decode returns.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(reply.body.data()), reply.body.size());
    auto decoded = engine::AudioDecoder::decode(bytes, engine::AudioType::Mpeg, "tts");
    if (decoded.ok()) {
      response = std::make_shared<TtsResponse>();
      response->clip = std::move(decoded.clip);
    } else {
      response = failure("the synthesised speech cannot be decoded: " + decoded.error);
      core::Log::error("[OrnBaiduAip]" + response->err_msg);
    }
  } else {
    core::Log::error("[OrnBaiduAip]" + reply.body);
    try {
      response = std::make_shared<TtsResponse>(JsonRecordReader::FromText<TtsResponse>(reply.body));
      // No clip is set on this path, so a reply that claims success is replaced by a failure; a
      // genuine service error keeps its own number and message.
      if (response->Success()) response = failure("the reply holds no speech");
    } catch (const ValueFormatError& e) {
      response = failure(std::string("the reply cannot be read: ") + e.what());
    }
  }
  if (callback) callback(std::move(response));
}

}  // namespace Orn::BaiduAip::Speech
