// The speech services: evaluation (Evaluation.h), the access token by
// client credentials, synthesis and recognition. The token service checks
// the configured API key and secret key and hands out tokens that the
// other two accept for 30 days; their errors are those of the real
// services (token: HTTP 401 "invalid_client"; synthesis: a JSON body with
// err_no 502 instead of audio; recognition: err_no 3302). The keys and
// tokens travel in query strings, which the server never logs.

#include <nlohmann/json.hpp>

#include "Backend.h"
#include "Crypto.h"
#include "Evaluation.h"

namespace devserver {
namespace {

using Json = nlohmann::ordered_json;

// 2,592,000 seconds, added to now() as the expiry and also sent to the client as expires_in.
constexpr std::int64_t kSpeechTokenLifetime = 30 * 24 * 3600;
constexpr std::size_t kMaxSynthesisText = 2048;          // bytes of UTF-8
// 1,920,000 bytes. The same limit holds for 8 kHz input, where it amounts to two minutes.
constexpr std::size_t kMaxRecording = 60 * 16000 * 2;    // a minute of 16 kHz 16-bit samples

// Bytes that are not valid UTF-8 are replaced in the output; with the default handler dump() would
// throw on them.
Reply jsonReply(int status, const Json& json) {
  return Reply::json(status, json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

Reply clientError(int status, const std::string& error, const std::string& description) {
  return jsonReply(status, Json{{"error", error}, {"error_description", description}});
}

// Looks the token up by its SHA-256 digest, the key under which token() stored the expiry. A token
// is dead from the expiry second on. Takes b.mutex itself, so callers come here without holding
// it.
bool liveToken(Backend& b, const std::string& token) {
  std::lock_guard lock(b.mutex);
  auto found = b.speechTokens.find(crypto::sha256Hex(token));
  return !token.empty() && found != b.speechTokens.end() && b.now() < found->second;
}

// None stands for a missing parameter as well as for a bad one, so synthesis() asks params.count()
// first to let an absent one pass. With the range 0 to 15, "15" gives 15, while "16", "5x" and ""
// give none.
std::optional<int> intParam(const std::multimap<std::string, std::string>& params, const char* name, int low, int high) {
  auto found = params.find(name);
  if (found == params.end()) return std::nullopt;
  try {
    std::size_t used = 0;
    const int value = std::stoi(found->second, &used);
    // stoi stops at the first character it cannot use, so "5x" would pass as 5 if the used length
    // were not compared.
    if (used != found->second.size() || value < low || value > high) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Reply token(Backend& b, const Call& call) {
  if (call.queryValue("grant_type").value_or("") != "client_credentials")
    return clientError(400, "unsupported_grant_type", "The authorization grant type is not supported");
  const std::string id = call.queryValue("client_id").value_or("");
  const std::string secret = call.queryValue("client_secret").value_or("");
  // With no key configured every client is refused, even one that sends an empty client_id.
  if (b.options.ttsApiKey.empty() || !crypto::sameSecret(id, b.options.ttsApiKey))
    return clientError(401, "invalid_client", "unknown client id");
  if (b.options.ttsSecretKey.empty() || !crypto::sameSecret(secret, b.options.ttsSecretKey))
    return clientError(401, "invalid_client", "Client authentication failed");
  const std::string issued = crypto::randomHex(32);
  {
    std::lock_guard lock(b.mutex);
    const std::int64_t now = b.now();
    // Expired entries are dropped whenever a token is issued, which keeps dead ones from piling
    // up; <= is the exact opposite of the < in liveToken().
    std::erase_if(b.speechTokens, [now](const auto& entry) { return entry.second <= now; });
    b.speechTokens[crypto::sha256Hex(issued)] = now + kSpeechTokenLifetime;
  }
  return jsonReply(200, Json{{"access_token", issued},
                             {"expires_in", kSpeechTokenLifetime},
                             {"scope", "audio_voice_assistant_get audio_tts_post"}});
}

Reply synthesisError(int errNo, const std::string& message) {
  return jsonReply(200, Json{{"err_no", errNo}, {"err_msg", message}, {"sn", "dev" + crypto::randomHex(8)}, {"idx", 1}});
}

// A form that cannot be decoded is answered 501 before the token is looked at; after that a dead
// token (502) takes precedence over bad parameters (501). A request that passes gets the same
// b.synthesisMp3 whatever its text, speed or voice.
Reply synthesis(Backend& b, const Call& call) {
  // Parameters in the query, or form-encoded in a POST body.
  std::multimap<std::string, std::string> params = call.query;
  if (call.method == "POST") {
    auto form = decodeForm(call.body);
    if (!form) return synthesisError(501, "input param incorrect");
    // Adds the form's pairs to those of the query, so a POST may carry its parameters in either
    // place.
    params.merge(*form);
  }
  auto value = [&](const char* name) {
    auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
  };
  if (!liveToken(b, value("tok"))) return synthesisError(502, "access token invalid or no longer valid");
  const std::string text = value("tex");
  if (text.empty() || value("cuid").empty() || value("ctp") != "1" || value("lan") != "zh")
    return synthesisError(501, "input param incorrect");
  // Counted in bytes: 682 Chinese characters of three bytes each make 2046 and pass, 683 make 2049
  // and fail.
  if (text.size() > kMaxSynthesisText) return synthesisError(501, "text too long");
  for (const char* name : {"spd", "pit", "vol"})
    if (params.count(name) && !intParam(params, name, 0, 15)) return synthesisError(501, "input param incorrect");
  if (params.count("per") && !intParam(params, "per", 0, 100000)) return synthesisError(501, "input param incorrect");
  Reply reply;
  reply.contentType = "audio/mp3";
  reply.body = b.synthesisMp3;
  return reply;
}

Reply recognitionError(int errNo, const std::string& message) {
  return jsonReply(200, Json{{"err_no", errNo}, {"err_msg", message}, {"sn", "dev" + crypto::randomHex(8)}});
}

// The samples are not examined: a request with a live token, an accepted type, a cuid and a body
// within the limit gets the configured asrText as its one result. Errors too go out with HTTP
// status 200, so a client has to read err_no.
Reply recognition(Backend& b, const Call& call) {
  if (!liveToken(b, call.queryValue("token").value_or(""))) return recognitionError(3302, "Authentication failed.");
  const std::string type = call.header("Content-Type").value_or("");
  // rfind from position 0 is a prefix test. "audio/pcm;rate=16000" passes, while "audio/wav" or a
  // type without a rate is answered 3300.
  const bool pcm = type.rfind("audio/pcm", 0) == 0 &&
                   (type.find("rate=16000") != std::string::npos || type.find("rate=8000") != std::string::npos);
  if (!pcm || call.body.empty() || call.queryValue("cuid").value_or("").empty())
    return recognitionError(3300, "Input parameter incorrect.");
  if (call.body.size() > kMaxRecording) return recognitionError(3310, "Audio file too large.");
  return jsonReply(200, Json{{"corpus_no", crypto::randomHex(8)},
                             {"err_msg", "success."},
                             {"err_no", 0},
                             {"result", Json::array({b.options.asrText})},
                             {"sn", "dev" + crypto::randomHex(8)}});
}

}  // namespace

// The handlers hold b by reference, so the Backend must outlive the router.
void addSpeechRoutes(Router& router, Backend& b) {
  router.add("POST", "/v1/service/v1/ise", [&b](const Call& call) { return evaluation::evaluate(b.options, b.now(), call); });
  for (const char* method : {"GET", "POST"}) {
    router.add(method, "/oauth/2.0/token", [&b](const Call& call) { return token(b, call); });
    router.add(method, "/text2audio", [&b](const Call& call) { return synthesis(b, call); });
  }
  router.add("POST", "/server_api", [&b](const Call& call) { return recognition(b, call); });
}

}  // namespace devserver
