#pragma once
// The wire form of one speech-evaluation request: a form-encoded POST to
// the service root + "/v1/service/v1/ise" carrying the recording (a 16-bit
// WAV file, Base64) and the reference text, signed with the API key:
//
//   Content-Type   application/x-www-form-urlencoded
//   X-Appid        the application id
//   X-CurTime      whole seconds since 1970-01-01 00:00 UTC
//   X-Param        Base64 of ParamText (the JSON keys in their fixed order)
//   X-Checksum     MD5 hex of API key + X-CurTime + X-Param (the key itself never travels)
//   Content-Length the body's bytes
//   body           "audio=" + escaped Base64 of the WAV + "&text=" + escaped TopicText

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/HttpClient.h"
#include "speech/ISEType.h"

class IseRequest {
 public:
  static constexpr const char* Path = "/v1/service/v1/ise";

  /// "word" for a word, "content" for any other kind.
  static std::string Tag(ISEType type);
  /// {"aue":"raw","result_level":"entirety","language":"en_us","category":...} without spaces; "" for another kind.
  static std::string ParamText(ISEType type);
  /// "[word] {text} " for a word, else "[content] {text} {number table}" (the table may be "").
  static std::string TopicText(ISEType type, const std::string& topicContent);
  /// Form encoding: " " is "+", ASCII letters, digits, "-", "_" and "." stay, every other byte is "%XX" (upper-case hex).
  static std::string FormEscape(std::string_view text);
  /// The whole request for one recording at the given time stamp.
  static net::HttpRequest Build(std::span<const std::uint8_t> wav, ISEType type, const std::string& topicContent,
                                std::int64_t curTime, const std::string& serviceRoot, const std::string& appId,
                                const std::string& apiKey);
};
